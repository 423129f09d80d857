package miners.report;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import miners.ExpressionMatrix;

/** The matrix a report is drawn from, with the names of its genes and conditions. */
public final class ReportMatrix {
    private ReportMatrix() {
    }

    /**
     * The matrix with the names of the given files (one name a line), else those beside it
     * (NAME.genes.txt, NAME.conditions.txt), else gene numbers and conditions c1, c2, ...
     */
    public static ExpressionMatrix read(Path file, Path geneNames, Path conditionNames,
            List<String> notes) throws IOException {
        ExpressionMatrix matrix;
        try {
            matrix = ExpressionMatrix.read(file);
        } catch (IllegalArgumentException e) {
            throw new IOException(file + ": " + e.getMessage());
        }
        String stem = file.getFileName().toString().replaceFirst("\\.[^.]*$", "");
        boolean conditionsBeside = Files.exists(file.resolveSibling(stem + ".conditions.txt"));
        if (geneNames == null && !Files.exists(file.resolveSibling(stem + ".genes.txt"))) {
            notes.add("no gene names (neither GENE_NAMES nor " + stem + ".genes.txt beside the"
                    + " matrix): genes are shown by their numbers, from 0 as in the result file");
        }
        if (conditionNames == null && !conditionsBeside) {
            notes.add("no condition names (neither --conditions nor " + stem
                    + ".conditions.txt beside the matrix): conditions are named c1, c2, ... in"
                    + " matrix order");
        }
        if (geneNames == null && conditionNames == null && conditionsBeside) {
            return matrix;
        }
        float[][] values = new float[matrix.numGenes()][matrix.numConditions()];
        for (int gene = 0; gene < values.length; gene++) {
            for (int condition = 0; condition < values[gene].length; condition++) {
                values[gene][condition] = matrix.value(gene, condition);
            }
        }
        List<String> conditions = conditionNames != null
                ? names(conditionNames, matrix.numConditions(), "conditions")
                : conditionsBeside ? matrix.conditionNames() : numbered(matrix.numConditions());
        return new ExpressionMatrix(values,
                geneNames == null ? matrix.geneNames() : names(geneNames, values.length, "genes"),
                conditions);
    }

    private static List<String> numbered(int count) {
        List<String> names = new ArrayList<>();
        for (int c = 1; c <= count; c++) {
            names.add("c" + c);
        }
        return names;
    }

    private static List<String> names(Path file, int count, String what) throws IOException {
        List<String> names = new ArrayList<>(Files.readAllLines(file, StandardCharsets.UTF_8));
        while (!names.isEmpty() && names.get(names.size() - 1).isEmpty()) {
            names.remove(names.size() - 1);
        }
        if (names.size() != count) {
            throw new IOException(file + ": " + names.size() + " names, the matrix has "
                    + count + " " + what);
        }
        return names;
    }
}
