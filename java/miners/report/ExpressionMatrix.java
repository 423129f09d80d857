package miners.report;

import java.io.BufferedReader;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * The values of an expression matrix file as the reg-cluster miner reads it (a header up
 * to the line beginning "@data"), with one gene per line, and the names of its genes and
 * conditions (their numbers when no names are given).
 */
public final class ExpressionMatrix {
    private final double[][] values;
    private final String[] geneNames;
    private final String[] conditionNames;

    ExpressionMatrix(double[][] values, String[] geneNames, String[] conditionNames) {
        this.values = values;
        this.geneNames = geneNames;
        this.conditionNames = conditionNames;
    }

    /** @param geneNames one name per line, or null; likewise conditionNames */
    public static ExpressionMatrix read(Path matrix, Path geneNames, Path conditionNames)
            throws IOException {
        double[][] values = readValues(matrix);
        int conditions = values.length == 0 ? 0 : values[0].length;
        return new ExpressionMatrix(values, names(geneNames, values.length, "genes"),
                names(conditionNames, conditions, "conditions"));
    }

    private static double[][] readValues(Path matrix) throws IOException {
        try (BufferedReader in = Files.newBufferedReader(matrix, StandardCharsets.UTF_8)) {
            String line;
            int lineNumber = 0;
            do {
                line = in.readLine();
                lineNumber++;
                if (line == null) {
                    throw new IOException(matrix + ": no line beginning with \"@data\"");
                }
            } while (!line.startsWith("@data"));
            List<double[]> genes = new ArrayList<>();
            while ((line = in.readLine()) != null) {
                lineNumber++;
                if (!line.isBlank()) {
                    genes.add(parseGene(matrix, lineNumber, line,
                            genes.isEmpty() ? -1 : genes.get(0).length));
                }
            }
            return genes.toArray(new double[0][]);
        }
    }

    private static double[] parseGene(Path matrix, int lineNumber, String line, int expected)
            throws IOException {
        String[] fields = line.trim().split("\\s*,\\s*|\\s+");
        if (expected >= 0 && fields.length != expected) {
            throw new IOException(matrix + ": line " + lineNumber + ": " + fields.length
                    + " values, the first gene has " + expected);
        }
        double[] gene = new double[fields.length];
        for (int c = 0; c < fields.length; c++) {
            try {
                gene[c] = Double.parseDouble(fields[c]);
            } catch (NumberFormatException e) {
                throw new IOException(matrix + ": line " + lineNumber + ", condition " + c
                        + ": value cannot be read");
            }
        }
        return gene;
    }

    private static String[] names(Path file, int count, String what) throws IOException {
        if (file == null) {
            String[] numbers = new String[count];
            for (int i = 0; i < count; i++) {
                numbers[i] = Integer.toString(i);
            }
            return numbers;
        }
        List<String> names = Files.readAllLines(file, StandardCharsets.UTF_8);
        while (!names.isEmpty() && names.get(names.size() - 1).isEmpty()) {
            names.remove(names.size() - 1);
        }
        if (names.size() != count) {
            throw new IOException(file + ": " + names.size() + " names, the matrix has "
                    + count + " " + what);
        }
        return names.toArray(new String[0]);
    }

    public int geneCount() {
        return values.length;
    }

    public int conditionCount() {
        return values.length == 0 ? 0 : values[0].length;
    }

    public double value(int gene, int condition) {
        return values[gene][condition];
    }

    public String geneName(int gene) {
        return geneNames[gene];
    }

    public String conditionName(int condition) {
        return conditionNames[condition];
    }

    /** Checks that every gene and condition of the cluster lies in the matrix. */
    void check(Cluster cluster, Path resultFile) throws IOException {
        for (int gene : cluster.sortedGenes()) {
            if (gene < 0 || gene >= geneCount()) {
                throw new IOException(resultFile + ": cluster " + cluster.number() + ": gene "
                        + gene + " is not in the matrix (" + geneCount() + " genes)");
            }
        }
        for (int condition : cluster.chain()) {
            if (condition < 0 || condition >= conditionCount()) {
                throw new IOException(resultFile + ": cluster " + cluster.number()
                        + ": condition " + condition + " is not in the matrix ("
                        + conditionCount() + " conditions)");
            }
        }
    }
}
