package miners;

import java.io.BufferedWriter;
import java.io.IOException;
import java.math.BigDecimal;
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

    /** @param values one row of condition values per gene, all rows of the same length */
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
            this.values[gene] = values[gene].clone();
        }
        this.geneNames = Collections.unmodifiableList(new ArrayList<>(geneNames));
        this.conditionNames = Collections.unmodifiableList(new ArrayList<>(conditionNames));
    }

    /**
     * Reads a matrix file with one gene per line (values separated by commas and/or blanks
     * after the header that ends with a line starting "@data"), and the names from the files
     * beside it, NAME.genes.txt and NAME.conditions.txt for NAME.matrix (one name a line), or
     * the numbers as names where those are missing.
     */
    public static ExpressionMatrix read(Path matrix) throws IOException {
        List<String> lines = Files.readAllLines(matrix, StandardCharsets.ISO_8859_1);
        List<float[]> rows = new ArrayList<>();
        for (int i = Tokens.dataStart(lines); i < lines.size(); i++) {
            String[] fields = Tokens.fields(lines.get(i));
            if (fields.length > 0) {
                rows.add(parseRow(fields, matrix, i + 1));
            }
        }
        float[][] values = rows.toArray(new float[0][]);
        int conditions = values.length == 0 ? 0 : values[0].length;
        return new ExpressionMatrix(values, namesBeside(matrix, ".genes.txt", values.length),
                namesBeside(matrix, ".conditions.txt", conditions));
    }

    /**
     * Writes the matrix in the miner's input format, and the names beside it as {@link #read}
     * expects.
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

    public int numGenes() {
        return values.length;
    }

    public int numConditions() {
        return values.length == 0 ? 0 : values[0].length;
    }

    public float value(int gene, int condition) {
        return values[gene][condition];
    }

    public String geneName(int gene) {
        return geneNames.get(gene);
    }

    public String conditionName(int condition) {
        return conditionNames.get(condition);
    }

    public List<String> geneNames() {
        return geneNames;
    }

    public List<String> conditionNames() {
        return conditionNames;
    }

    /** The cluster with names: "conditions: c3 c7 c1; rising: g5 g9 g2; falling: g4". */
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
            throws IOException {
        float[] row = new float[fields.length];
        for (int i = 0; i < fields.length; i++) {
            try {
                row[i] = Float.parseFloat(fields[i]);
            } catch (NumberFormatException e) {
                throw Tokens.malformed(matrix, lineNumber, "\"" + fields[i] + "\" is not a number");
            }
        }
        return row;
    }

    // The miner reads plain decimals; every float has a shortest one that reads back exactly.
    private static String plainDecimal(float value) {
        if (Float.isNaN(value) || Float.isInfinite(value)) {
            throw new IllegalArgumentException("the miner cannot read the value " + value);
        }
        return new BigDecimal(Float.toString(value)).stripTrailingZeros().toPlainString();
    }

    private static List<String> namesBeside(Path matrix, String suffix, int count)
            throws IOException {
        Path file = besideMatrix(matrix, suffix);
        if (Files.exists(file)) {
            List<String> names = Files.readAllLines(file, StandardCharsets.UTF_8);
            if (names.size() != count) {
                throw new IOException(
                        file + ": " + names.size() + " names, " + count + " expected");
            }
            return names;
        }
        String[] numbers = new String[count];
        Arrays.setAll(numbers, Integer::toString);
        return Arrays.asList(numbers);
    }

    static Path besideMatrix(Path matrix, String suffix) {
        String name = matrix.getFileName().toString();
        int dot = name.lastIndexOf('.');
        return matrix.resolveSibling((dot > 0 ? name.substring(0, dot) : name) + suffix);
    }
}
