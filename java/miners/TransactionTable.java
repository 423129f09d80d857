package miners;

import java.io.BufferedWriter;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * A labelled item table, the input of the rule group miner: one row per sample, each a set
 * of item ids (1 and up) and a class label. Rows are numbered from 0 in order, as the rule
 * file numbers them.
 */
public final class TransactionTable {
    /**
     * The largest item id the API takes: the library keeps tables indexed by item id, so a
     * stray huge number would cost memory without end.
     */
    public static final int MAX_ITEM = 9_999_999;

    private final int[][] items;
    private final int[] labels;

    /**
     * @param items  the items of each row; repeats count once, and 0 is no item
     * @param labels the class label of each row
     * @throws IllegalArgumentException when the counts differ or an item is negative or above
     *     {@link #MAX_ITEM}
     */
    public TransactionTable(int[][] items, int[] labels) {
        if (items.length != labels.length) {
            throw new IllegalArgumentException(
                    items.length + " rows but " + labels.length + " labels");
        }
        this.items = new int[items.length][];
        for (int row = 0; row < items.length; row++) {
            this.items[row] =
                    Arrays.stream(items[row]).filter(item -> item != 0).distinct().toArray();
            for (int item : this.items[row]) {
                if (item < 0 || item > MAX_ITEM) {
                    throw new IllegalArgumentException("row " + row + ": item " + item
                            + " is outside 0 .. " + MAX_ITEM);
                }
            }
        }
        this.labels = labels.clone();
    }

    /**
     * Reads a transaction file: after the header (up to a line starting "@data"), one row per
     * line that holds a token, items (whole numbers, 0 for no item) separated by commas and/or
     * blanks, the last token the class label.
     *
     * @param file a transaction file
     * @return its rows
     * @throws MalformedFileException when the file has no "@data" line, no row, a token that
     *     is not a whole number (an expression matrix has decimals), or an item outside
     *     0 .. {@link #MAX_ITEM}; the message names the line
     * @throws IOException when the file cannot be read
     */
    public static TransactionTable read(Path file) throws IOException {
        List<int[]> rows = new ArrayList<>();
        List<Integer> rowLabels = new ArrayList<>();
        List<String> lines = Files.readAllLines(file, StandardCharsets.ISO_8859_1);
        for (int i = Tokens.dataStart(lines, file); i < lines.size(); i++) {
            String[] tokens = Tokens.fields(lines.get(i));
            if (tokens.length > 0) {
                rows.add(rowItems(tokens, file, i + 1));
                rowLabels.add(Tokens.integer(tokens[tokens.length - 1], file, i + 1));
            }
        }
        if (rows.isEmpty()) {
            throw new MalformedFileException(file, 0, "no row after the \"@data\" line");
        }
        return new TransactionTable(rows.toArray(new int[0][]),
                rowLabels.stream().mapToInt(Integer::intValue).toArray());
    }

    private static int[] rowItems(String[] tokens, Path file, int lineNumber)
            throws MalformedFileException {
        int[] items = new int[tokens.length - 1];
        for (int t = 0; t < items.length; t++) {
            long item = Tokens.isWholeNumber(tokens[t]) && tokens[t].length() < 19
                    ? Long.parseLong(tokens[t]) : -1;
            if (item < 0 || item > MAX_ITEM) {
                throw new MalformedFileException(file, lineNumber, "\"" + tokens[t]
                        + "\" is not an item; expected item numbers (0 .. " + MAX_ITEM
                        + ") and a class label, separated by commas or blanks");
            }
            items[t] = (int) item;
        }
        return items;
    }

    /**
     * Writes the table in the miner's input format: "@data", then "item, item, ..., label" rows.
     *
     * @param file the file to write (replaced)
     * @throws IOException when it cannot be written
     */
    public void write(Path file) throws IOException {
        try (BufferedWriter out = Files.newBufferedWriter(file, StandardCharsets.US_ASCII)) {
            out.write("@data\n");
            StringBuilder line = new StringBuilder();
            for (int row = 0; row < items.length; row++) {
                line.setLength(0);
                for (int item : items[row]) {
                    line.append(item).append(", ");
                }
                out.append(line).append(Integer.toString(labels[row])).append('\n');
            }
        }
    }

    /** @return the number of rows */
    public int rowCount() {
        return items.length;
    }

    /**
     * @param row a row number, from 0
     * @return the row's items, each once, without 0
     */
    public int[] items(int row) {
        return items[row].clone();
    }

    /**
     * @param row a row number, from 0
     * @return the row's class label
     */
    public int label(int row) {
        return labels[row];
    }

    /** @return one more than the largest item id (at least 1): the miner's numItems */
    public int numItems() {
        int largest = 0;
        for (int[] row : items) {
            for (int item : row) {
                largest = Math.max(largest, item);
            }
        }
        return largest + 1;
    }

    /**
     * @param label a class label
     * @return the number of rows of that class: the miner's pTrans for that target class
     */
    public int countOfClass(int label) {
        return (int) Arrays.stream(labels).filter(l -> l == label).count();
    }

    /**
     * @param label a class label
     * @return the number of rows of the other classes: the miner's nTrans for that class
     */
    public int countOutsideClass(int label) {
        return rowCount() - countOfClass(label);
    }

    /** @return the class labels the rows carry, ascending, each once */
    public int[] classLabels() {
        return Arrays.stream(labels).distinct().sorted().toArray();
    }

    @Override
    public String toString() {
        StringBuilder classes = new StringBuilder();
        for (int label : classLabels()) {
            classes.append(classes.length() == 0 ? "" : ", ").append(countOfClass(label))
                    .append(" of class ").append(label);
        }
        return rowCount() + " rows (" + classes + "), numItems " + numItems();
    }
}
