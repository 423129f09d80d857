package miners;

import java.io.BufferedWriter;
import java.io.IOException;
import java.math.BigDecimal;
import java.math.BigInteger;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/**
 * A gene × condition expression matrix with the names of its genes and conditions, the
 * input of the reg-cluster miner. Genes and conditions are numbered from 0 in order, as the
 * result file numbers them.
 */
public final class ExpressionMatrix {
    private final float[][] values;
    private final List<String> geneNames;
    private final List<String> conditionNames;

    /**
     * @param values         one row of condition values per gene, all rows of the same length
     * @param geneNames      a name per gene
     * @param conditionNames a name per condition
     * @throws IllegalArgumentException when the rows differ in length, a value is not a finite
     *     number, or the name counts differ from the matrix's
     */
    public ExpressionMatrix(float[][] values, List<String> geneNames, List<String> conditionNames) {
        int conditions = values.length == 0 ? 0 : values[0].length;
        if (geneNames.size() != values.length || conditionNames.size() != conditions) {
            throw new IllegalArgumentException(values.length + " x " + conditions + " values but "
                    + geneNames.size() + " gene and " + conditionNames.size() + " condition names");
        }
        this.values = new float[values.length][];
        for (int gene = 0; gene < values.length; gene++) {
            if (values[gene].length != conditions) {
                throw new IllegalArgumentException("gene " + gene + " has " + values[gene].length
                        + " values, " + conditions + " expected");
            }
            for (float value : values[gene]) {
                if (Float.isNaN(value) || Float.isInfinite(value)) {
                    throw new IllegalArgumentException(
                            "gene " + gene + ": the miner cannot take the value " + value);
                }
            }
            this.values[gene] = values[gene].clone();
        }
        this.geneNames = Collections.unmodifiableList(new ArrayList<>(geneNames));
        this.conditionNames = Collections.unmodifiableList(new ArrayList<>(conditionNames));
    }

    /**
     * Reads a matrix file: after the header that ends with a line starting "@data", one gene
     * per line, its decimal values separated by commas and/or blanks; the names come from the
     * files beside it, NAME.genes.txt and NAME.conditions.txt for NAME.matrix (one name a
     * line), or are the numbers where those are missing.
     *
     * @param matrix a matrix file
     * @return the matrix with its names
     * @throws MalformedFileException when the file has no "@data" line or no gene, a value is
     *     not a decimal number, a line holds another number of values than the first gene's,
     *     the file reads as a transaction file, or a names file holds the wrong number of
     *     names; the message names the file and line
     * @throws IOException when a file cannot be read
     */
    public static ExpressionMatrix read(Path matrix) throws IOException {
        float[][] values = readValues(matrix);
        return new ExpressionMatrix(values, namesBeside(matrix, ".genes.txt", values.length),
                namesBeside(matrix, ".conditions.txt", values[0].length));
    }

    /** The values of a matrix file, checked as {@link #read} describes. */
    static float[][] readValues(Path matrix) throws IOException {
        List<String> lines = Files.readAllLines(matrix, StandardCharsets.ISO_8859_1);
        List<float[]> rows = new ArrayList<>();
        int firstLine = 0;
        boolean itemsAndLabels = true;
        for (int i = Tokens.dataStart(lines, matrix); i < lines.size(); i++) {
            String[] fields = Tokens.fields(lines.get(i));
            if (fields.length == 0) {
                continue;
            }
            firstLine = rows.isEmpty() ? i + 1 : firstLine;
            itemsAndLabels &= itemsAndLabel(fields);
            if (!rows.isEmpty() && fields.length != rows.get(0).length) {
                throw itemsAndLabels ? transactionFile(matrix, firstLine)
                                     : new MalformedFileException(matrix, i + 1, fields.length
                                             + " values; expected " + rows.get(0).length
                                             + " as on the first gene's line (one gene per line)");
            }
            rows.add(parseRow(fields, matrix, i + 1));
        }
        if (rows.isEmpty()) {
            throw new MalformedFileException(matrix, 0, "no gene after the \"@data\" line");
        }
        if (itemsAndLabels && rows.get(0).length > 2) {
            throw transactionFile(matrix, firstLine);
        }
        return rows.toArray(new float[0][]);
    }

    private static MalformedFileException transactionFile(Path matrix, int firstLine) {
        return new MalformedFileException(matrix, firstLine, "this line and those after it hold"
                + " rising whole numbers and a smaller last one (items and a class label): a"
                + " transaction file, not an expression matrix");
    }

    // Whether a line reads as a transaction: items, whole numbers in rising order, and a
    // class label below the last item. Expression values are decimals in no such order.
    private static boolean itemsAndLabel(String[] fields) {
        for (String field : fields) {
            if (!Tokens.isWholeNumber(field)) {
                return false;
            }
        }
        for (int i = 1; i < fields.length; i++) {
            boolean rises = new BigInteger(fields[i]).compareTo(new BigInteger(fields[i - 1])) > 0;
            if (rises == (i == fields.length - 1)) {
                return false;
            }
        }
        return true;
    }

    /**
     * Writes the matrix in the miner's input format, and the names beside it as {@link #read}
     * expects.
     *
     * @param matrix the matrix file to write (replaced, as are the names files)
     * @throws IOException when a file cannot be written
     */
    public void write(Path matrix) throws IOException {
        try (BufferedWriter out = Files.newBufferedWriter(matrix, StandardCharsets.US_ASCII)) {
            out.write("@data\n");
            StringBuilder line = new StringBuilder();
            for (float[] gene : values) {
                line.setLength(0);
                for (float value : gene) {
                    line.append(line.length() == 0 ? "" : ",").append(plainDecimal(value));
                }
                out.append(line).append('\n');
            }
        }
        Files.write(besideMatrix(matrix, ".genes.txt"), geneNames, StandardCharsets.UTF_8);
        Files.write(
                besideMatrix(matrix, ".conditions.txt"), conditionNames, StandardCharsets.UTF_8);
    }

    /** @return the number of genes */
    public int numGenes() {
        return values.length;
    }

    /** @return the number of conditions */
    public int numConditions() {
        return values.length == 0 ? 0 : values[0].length;
    }

    /**
     * @param gene      a gene number, from 0
     * @param condition a condition number, from 0
     * @return the gene's value under the condition
     */
    public float value(int gene, int condition) {
        return values[gene][condition];
    }

    /**
     * @param gene a gene number, from 0
     * @return its name
     */
    public String geneName(int gene) {
        return geneNames.get(gene);
    }

    /**
     * @param condition a condition number, from 0
     * @return its name
     */
    public String conditionName(int condition) {
        return conditionNames.get(condition);
    }

    /** @return the gene names, in gene order */
    public List<String> geneNames() {
        return geneNames;
    }

    /** @return the condition names, in condition order */
    public List<String> conditionNames() {
        return conditionNames;
    }

    /**
     * @param cluster a cluster mined from this matrix
     * @return the cluster with names: "conditions: c3 c7 c1; rising: g5 g9 g2; falling: g4"
     */
    public String describe(RegCluster cluster) {
        return "conditions: " + names(cluster.chain(), conditionNames)
                + "; rising: " + names(cluster.pMembers(), geneNames)
                + "; falling: " + names(cluster.nMembers(), geneNames);
    }

    private static String names(int[] numbers, List<String> names) {
        StringBuilder text = new StringBuilder();
        for (int number : numbers) {
            text.append(text.length() == 0 ? "" : " ").append(names.get(number));
        }
        return text.toString();
    }

    private static float[] parseRow(String[] fields, Path matrix, int lineNumber)
            throws MalformedFileException {
        float[] row = new float[fields.length];
        for (int i = 0; i < fields.length; i++) {
            row[i] = Tokens.isDecimal(fields[i]) ? Float.parseFloat(fields[i]) : Float.NaN;
            if (Float.isNaN(row[i]) || Float.isInfinite(row[i])) {
                throw new MalformedFileException(matrix, lineNumber, "\"" + fields[i]
                        + "\" is not a number; expected decimal numbers separated by commas or"
                        + " blanks");
            }
        }
        return row;
    }

    // The miner reads plain decimals; every float has a shortest one that reads back exactly.
    private static String plainDecimal(float value) {
        return new BigDecimal(Float.toString(value)).stripTrailingZeros().toPlainString();
    }

    private static List<String> namesBeside(Path matrix, String suffix, int count)
            throws IOException {
        Path file = besideMatrix(matrix, suffix);
        if (Files.exists(file)) {
            List<String> names = Files.readAllLines(file, StandardCharsets.UTF_8);
            if (names.size() != count) {
                throw new MalformedFileException(
                        file, 0, names.size() + " names; expected " + count + ", one a line");
            }
            return names;
        }
        String[] numbers = new String[count];
        Arrays.setAll(numbers, Integer::toString);
        return Arrays.asList(numbers);
    }

    @Override
    public String toString() {
        return numGenes() + " genes x " + numConditions() + " conditions";
    }

    static Path besideMatrix(Path matrix, String suffix) {
        String name = matrix.getFileName().toString();
        int dot = name.lastIndexOf('.');
        return matrix.resolveSibling((dot > 0 ? name.substring(0, dot) : name) + suffix);
    }
}
