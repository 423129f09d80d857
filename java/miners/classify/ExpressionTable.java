package miners.classify;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.function.Predicate;

/**
 * A genes × samples expression table as tab-separated text: a header line
 * {@code probe<TAB>sample ids}, then one line per gene, its id and one value per sample. A
 * cell that is empty, {@code NA} or {@code NaN} is a missing value (NaN).
 */
public final class ExpressionTable {
    private final String[] genes;
    private final String[] samples;
    /** values[gene][sample]; null for a gene whose values were not read. */
    private final double[][] values;

    /**
     * @param genes   the gene ids, one per row
     * @param samples the sample ids, one per column
     * @param values  values[gene][sample]; null for a gene whose values were not read
     */
    public ExpressionTable(String[] genes, String[] samples, double[][] values) {
        this.genes = genes;
        this.samples = samples;
        this.values = values;
    }

    /**
     * @param file a genes × samples table: a header line of sample ids after the first
     *     field, then one line per gene, tab-separated
     * @return the table
     * @throws IOException when the file cannot be read, a line is malformed, a sample or gene
     *     id is empty or given twice, or no gene line follows the header (the message names it)
     */
    public static ExpressionTable read(Path file) throws IOException {
        return read(file, gene -> true);
    }

    /**
     * Reads the values of some genes only: every line's fields are counted, but only the
     * lines of these genes are parsed. The table holds every gene id; {@link #value} of a gene
     * not asked for throws. A header whose first field is {@code sample} (a labels file given
     * in place of the table) has every line parsed, so that the error says what the file is.
     *
     * @param file  a genes × samples table, as {@link #read(Path)} reads it
     * @param genes the ids of the genes whose values are needed
     * @return the table
     * @throws IOException when the file cannot be read, a line has the wrong number of fields
     *     or a line of these genes holds a value that is no number (the message names it)
     */
    public static ExpressionTable readGenes(Path file, Set<String> genes) throws IOException {
        return read(file, genes::contains);
    }

    private static ExpressionTable read(Path file, Predicate<String> parsed) throws IOException {
        try (TabSeparatedReader in = new TabSeparatedReader(file)) {
            String[] head = in.header();
            if (head.length < 2) {
                throw in.problem("expected a gene column and sample ids");
            }
            String[] samples = Arrays.copyOfRange(head, 1, head.length);
            List<String> twice = LabelledSamples.duplicates(Arrays.asList(samples));
            if (!twice.isEmpty()) {
                throw in.problem("sample ids given twice: " + LabelledSamples.some(twice));
            }
            int unnamed = Arrays.asList(samples).indexOf("");
            if (unnamed >= 0) {
                throw in.problem("sample " + (unnamed + 1) + " has no id (a tab at the end of"
                        + " the lines?)");
            }
            boolean labelsHeader = head[0].equals("sample");
            List<String> genes = new ArrayList<>();
            Set<String> seen = new HashSet<>();
            List<double[]> rows = new ArrayList<>();
            for (String line = in.nextLine(); line != null; line = in.nextLine()) {
                String gene = line.substring(0, line.indexOf('\t'));
                if (gene.isEmpty()) {
                    throw in.problem("no gene id in the first field");
                }
                if (!seen.add(gene)) {
                    throw in.problem("gene id given twice: '" + gene + "'");
                }
                genes.add(gene);
                rows.add(labelsHeader || parsed.test(gene)
                        ? parseValues(in, line.split("\t", -1), labelsHeader) : null);
            }
            if (genes.isEmpty()) {
                throw new IOException(file + ": no gene line after the header");
            }
            return new ExpressionTable(genes.toArray(new String[0]), samples,
                    rows.toArray(new double[0][]));
        }
    }

    private static double[] parseValues(TabSeparatedReader in, String[] fields,
            boolean labelsHeader) throws IOException {
        double[] row = new double[fields.length - 1];
        for (int i = 1; i < fields.length; i++) {
            String cell = fields[i].trim();
            if (cell.isEmpty() || cell.equals("NA") || cell.equals("NaN")) {
                row[i - 1] = Double.NaN;
                continue;
            }
            try {
                row[i - 1] = decimal(cell) ? Double.parseDouble(cell) : Double.NaN;
            } catch (NumberFormatException e) {
                row[i - 1] = Double.NaN;
            }
            if (!Double.isFinite(row[i - 1])) {
                throw in.problem("sample " + i + ": not a number: '" + fields[i] + "'"
                        + (labelsHeader ? " (this looks like a labels file: the expression"
                            + " table comes first)" : ""));
            }
        }
        return row;
    }

    /**
     * Whether a cell may be a decimal number: Java's number syntax also takes a type suffix
     * ({@code 3.2f}) and hexadecimal ({@code 0x1p3}), which no table means.
     */
    private static boolean decimal(String cell) {
        char last = cell.charAt(cell.length() - 1);
        return (Character.isDigit(last) || last == '.') && cell.indexOf('x') < 0
                && cell.indexOf('X') < 0;
    }

    /**
     * A hint for a message when an id of the table stands in double quotes, as R's write.table
     * writes ids unless told otherwise; else "".
     */
    static String quotedIdsHint(String id) {
        return id.length() >= 2 && id.startsWith("\"") && id.endsWith("\"")
                ? " (the table's ids stand in double quotes, as R's write.table writes them:"
                    + " write it with quote = FALSE)" : "";
    }

    /** @return the number of genes (rows) */
    public int geneCount() {
        return genes.length;
    }

    /** @return the number of samples (columns) */
    public int sampleCount() {
        return samples.length;
    }

    /**
     * @param gene a row, from 0
     * @return its gene id
     */
    public String gene(int gene) {
        return genes[gene];
    }

    /**
     * @param sample a column, from 0
     * @return its sample id
     */
    public String sample(int sample) {
        return samples[sample];
    }

    /**
     * @param gene   a row, from 0
     * @param sample a column, from 0
     * @return the value there
     * @throws IllegalStateException when the table was read without this gene's values
     */
    public double value(int gene, int sample) {
        if (values[gene] == null) {
            throw new IllegalStateException("the values of gene " + genes[gene] + " were not read");
        }
        return values[gene][sample];
    }

    /** @return sample id → column, for choosing samples by the ids of a labels file */
    public Map<String, Integer> sampleColumns() {
        Map<String, Integer> columns = new HashMap<>();
        for (int s = 0; s < samples.length; s++) {
            columns.put(samples[s], s);
        }
        return columns;
    }

    /** @return gene id → row; a gene listed twice keeps its first row */
    public Map<String, Integer> geneRows() {
        Map<String, Integer> rows = new HashMap<>();
        for (int g = genes.length - 1; g >= 0; g--) {
            rows.put(genes[g], g);
        }
        return rows;
    }

    /**
     * @param shown how many missing cells to name at most
     * @return null when no value read is missing, else how many are, in how many samples and
     *     genes, and the first few as gene/sample, for instance
     *     {@code 3 missing values (empty, NA or NaN) in 2 samples and 2 genes: G1/s2, ...}
     */
    public String missingValues(int shown) {
        int count = 0;
        boolean[] sampleMissing = new boolean[samples.length];
        int genesMissing = 0;
        List<String> first = new ArrayList<>();
        for (int g = 0; g < genes.length; g++) {
            boolean geneMissing = false;
            for (int s = 0; values[g] != null && s < samples.length; s++) {
                if (Double.isNaN(values[g][s])) {
                    count++;
                    sampleMissing[s] = true;
                    geneMissing = true;
                    if (first.size() < shown) {
                        first.add(genes[g] + "/" + samples[s]);
                    }
                }
            }
            genesMissing += geneMissing ? 1 : 0;
        }
        if (count == 0) {
            return null;
        }
        int samplesMissing = 0;
        for (boolean missing : sampleMissing) {
            samplesMissing += missing ? 1 : 0;
        }
        return count + " missing values (empty, NA or NaN) in " + samplesMissing + " samples and "
                + genesMissing + " genes: " + String.join(", ", first)
                + (count > first.size() ? ", ..." : "");
    }
}
