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
    private final int[][] items;
    private final int[] labels;

    /**
     * @param items  the items of each row; repeats count once, and 0 is no item
     * @param labels the class label of each row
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
                if (item < 0) {
                    throw new IllegalArgumentException(
                            "row " + row + ": item " + item + " is negative");
                }
            }
        }
        this.labels = labels.clone();
    }

    /**
     * Reads a transaction file the way the rule group miner does: after the header (up to a
     * line starting "@data"), one row per line that holds a token, items separated by commas
     * and/or blanks, the last token the class label; a token that is no number is item 0.
     */
    public static TransactionTable read(Path file) throws IOException {
        List<int[]> rows = new ArrayList<>();
        List<Integer> rowLabels = new ArrayList<>();
        List<String> lines = Files.readAllLines(file, StandardCharsets.ISO_8859_1);
        for (int i = Tokens.dataStart(lines); i < lines.size(); i++) {
            String[] tokens = Tokens.fields(lines.get(i));
            if (tokens.length == 0) {
                continue;
            }
            int[] rowItems = new int[tokens.length - 1];
            Arrays.setAll(rowItems, t -> Tokens.leadingInteger(tokens[t]));
            rows.add(rowItems);
            rowLabels.add(Tokens.leadingInteger(tokens[tokens.length - 1]));
        }
        try {
            return new TransactionTable(rows.toArray(new int[0][]),
                    rowLabels.stream().mapToInt(Integer::intValue).toArray());
        } catch (IllegalArgumentException e) {
            throw new IOException(file + ": data " + e.getMessage(), e);
        }
    }

    /**
     * Writes the table in the miner's input format: "@data", then "item, item, ..., label" rows.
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

    public int rowCount() {
        return items.length;
    }

    public int[] items(int row) {
        return items[row].clone();
    }

    public int label(int row) {
        return labels[row];
    }

    /** One more than the largest item id (at least 1): the miner's numItems. */
    public int numItems() {
        int largest = 0;
        for (int[] row : items) {
            for (int item : row) {
                largest = Math.max(largest, item);
            }
        }
        return largest + 1;
    }

    /** The number of rows of class {@code label}: the miner's pTrans for that target class. */
    public int countOfClass(int label) {
        return (int) Arrays.stream(labels).filter(l -> l == label).count();
    }

    /** The number of rows of the other classes: the miner's nTrans for that target class. */
    public int countOutsideClass(int label) {
        return rowCount() - countOfClass(label);
    }

    /**
     * The rows, of either class, that hold every item frequent among the rows of class
     * {@code label} (held by at least {@code support} of them). The miner sets them aside and
     * lists them at the end of every rule group's rows.
     */
    public int[] rowsHoldingEveryFrequentItem(int label, int support) {
        boolean[] frequent = frequentItems(label, support);
        int frequentCount = 0;
        for (boolean f : frequent) {
            frequentCount += f ? 1 : 0;
        }
        List<Integer> rows = new ArrayList<>();
        for (int row = 0; row < items.length; row++) {
            int held = 0;
            for (int item : items[row]) {
                held += frequent[item] ? 1 : 0;
            }
            if (held == frequentCount) {
                rows.add(row);
            }
        }
        return rows.stream().mapToInt(Integer::intValue).toArray();
    }

    private boolean[] frequentItems(int label, int support) {
        int[] rowsHolding = new int[numItems()];
        for (int row = 0; row < items.length; row++) {
            if (labels[row] == label) {
                for (int item : items[row]) {
                    rowsHolding[item]++;
                }
            }
        }
        boolean[] frequent = new boolean[rowsHolding.length];
        for (int item = 0; item < frequent.length; item++) {
            frequent[item] = rowsHolding[item] >= support;
        }
        return frequent;
    }
}
