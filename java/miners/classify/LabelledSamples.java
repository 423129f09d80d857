package miners.classify;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;

/**
 * Training samples: the expression values of the samples a labels file names, in its order,
 * each with its class. Classes are numbered in the sorted order of their names.
 */
public final class LabelledSamples {
    private final ExpressionTable table;
    private final int[] columns;
    private final String[] classNames;
    private final int[] classOf;
    private final List<String> unlabelled = new ArrayList<>();

    private LabelledSamples(ExpressionTable table, int[] columns, String[] classNames,
            int[] classOf) {
        this.table = table;
        this.columns = columns;
        this.classNames = classNames;
        this.classOf = classOf;
    }

    /**
     * The samples of the labels file (a header line with a column "sample" and the class
     * column, then one line per sample), taken from the expression table.
     *
     * @param table       the expression table holding the samples
     * @param labels      the labels file
     * @param classColumn the name of the column holding the class
     * @return the labelled samples, in the labels file's order
     * @throws IOException when the file cannot be read, lacks a column, names a sample twice
     *     or names samples the table does not hold (the message names them)
     */
    public static LabelledSamples read(ExpressionTable table, Path labels, String classColumn)
            throws IOException {
        List<String[]> sampleAndClass = readLabels(labels, classColumn);
        Map<String, Integer> known = table.sampleColumns();
        int[] columns = new int[sampleAndClass.size()];
        String[] names = new String[columns.length];
        List<String> unknown = new ArrayList<>();
        for (int i = 0; i < columns.length; i++) {
            Integer column = known.get(sampleAndClass.get(i)[0]);
            if (column == null) {
                unknown.add(sampleAndClass.get(i)[0]);
                continue;
            }
            columns[i] = column;
            names[i] = sampleAndClass.get(i)[1];
        }
        if (!unknown.isEmpty()) {
            throw new IOException(labels + ": " + unknown.size() + " of " + columns.length
                    + " samples are no column of the expression table: " + some(unknown)
                    + transposeHint(table, unknown)
                    + ExpressionTable.quotedIdsHint(table.sample(0)));
        }
        LabelledSamples samples = of(table, columns, names);
        Set<Integer> labelled = new HashSet<>();
        Arrays.stream(columns).forEach(labelled::add);
        for (int s = 0; s < table.sampleCount(); s++) {
            if (!labelled.contains(s)) {
                samples.unlabelled.add(table.sample(s));
            }
        }
        return samples;
    }

    /** @return the samples of the table that the labels file does not name, in table order */
    public List<String> unlabelled() {
        return List.copyOf(unlabelled);
    }

    /** A hint when the ids are the table's gene ids instead: samples stand as rows there. */
    private static String transposeHint(ExpressionTable table, List<String> ids) {
        Map<String, Integer> rows = table.geneRows();
        boolean asRows = ids.stream().allMatch(rows::containsKey);
        return asRows ? " (they are the table's row ids: the table seems to have samples as rows;"
                + " transpose it to genes × samples)" : "";
    }

    /** The values that occur more than once, each once, in order of first repeat. */
    static List<String> duplicates(List<String> values) {
        Set<String> seen = new HashSet<>();
        Set<String> twice = new LinkedHashSet<>();
        for (String value : values) {
            if (!seen.add(value)) {
                twice.add(value);
            }
        }
        return new ArrayList<>(twice);
    }

    /** The first few of the values quoted, and how many more there are. */
    static String some(List<String> values) {
        int shown = Math.min(5, values.size());
        String text = values.subList(0, shown).stream().map(v -> "'" + v + "'")
                .collect(Collectors.joining(", "));
        return values.size() > shown ? text + " and " + (values.size() - shown) + " more" : text;
    }

    /**
     * @param table      the expression table
     * @param columns    the chosen columns
     * @param classNames the class name of each
     * @return the chosen columns as labelled samples
     */
    public static LabelledSamples of(ExpressionTable table, int[] columns, String[] classNames) {
        String[] classes = new TreeSet<>(Arrays.asList(classNames)).toArray(new String[0]);
        int[] classOf = new int[columns.length];
        for (int i = 0; i < columns.length; i++) {
            classOf[i] = Arrays.binarySearch(classes, classNames[i]);
        }
        return new LabelledSamples(table, columns.clone(), classes, classOf);
    }

    private static List<String[]> readLabels(Path labels, String classColumn)
            throws IOException {
        try (TabSeparatedReader in = new TabSeparatedReader(labels)) {
            List<String> head = Arrays.asList(in.header());
            int sampleAt = head.indexOf("sample");
            int classAt = head.indexOf(classColumn);
            if (sampleAt < 0 || classAt < 0) {
                throw new IOException(labels + ": line 1: needs the columns 'sample' and '"
                        + classColumn + "'; its columns: " + some(head));
            }
            for (String column : List.of("sample", classColumn)) {
                if (head.lastIndexOf(column) != head.indexOf(column)) {
                    throw new IOException(labels + ": line 1: column '" + column
                            + "' given twice");
                }
            }
            List<String[]> rows = new ArrayList<>();
            for (String[] fields = in.next(); fields != null; fields = in.next()) {
                if (fields[classAt].isEmpty()) {
                    throw in.problem("no class in '" + classColumn + "'");
                }
                rows.add(new String[] {fields[sampleAt], fields[classAt]});
            }
            if (rows.isEmpty()) {
                throw new IOException(labels + ": no labelled sample");
            }
            List<String> twice = duplicates(rows.stream().map(row -> row[0])
                    .collect(Collectors.toList()));
            if (!twice.isEmpty()) {
                throw new IOException(labels + ": samples given twice: " + some(twice));
            }
            return rows;
        }
    }

    /**
     * @param samples positions in this set
     * @return the chosen samples only, keeping their class names
     */
    public LabelledSamples subset(int[] samples) {
        int[] chosen = new int[samples.length];
        String[] names = new String[samples.length];
        for (int i = 0; i < samples.length; i++) {
            chosen[i] = columns[samples[i]];
            names[i] = classNames[classOf[samples[i]]];
        }
        return of(table, chosen, names);
    }

    /** @return the expression table the samples are columns of */
    public ExpressionTable table() {
        return table;
    }

    /** @return the number of samples */
    public int sampleCount() {
        return columns.length;
    }

    /**
     * @param sample a position in this set
     * @return the column of the expression table holding the sample
     */
    public int column(int sample) {
        return columns[sample];
    }

    /**
     * @param gene   a row of the table
     * @param sample a position in this set
     * @return the sample's value of the gene
     */
    public double value(int gene, int sample) {
        return table.value(gene, columns[sample]);
    }

    /**
     * @param sample a position in this set
     * @return its class number, an index into {@link #classNames}
     */
    public int classOf(int sample) {
        return classOf[sample];
    }

    /** @return the class names, sorted */
    public String[] classNames() {
        return classNames.clone();
    }

    /** @return the number of classes */
    public int classCount() {
        return classNames.length;
    }

    /** @return the number of samples of each class */
    public int[] classSizes() {
        int[] sizes = new int[classNames.length];
        for (int c : classOf) {
            sizes[c]++;
        }
        return sizes;
    }

    /** @return the table's gene ids, one per row */
    String[] geneIds() {
        String[] ids = new String[table.geneCount()];
        for (int g = 0; g < ids.length; g++) {
            ids[g] = table.gene(g);
        }
        return ids;
    }

    /** @return the samples' values gene by gene: [gene * sampleCount + sample] */
    double[] valuesByGene() {
        double[] values = new double[table.geneCount() * columns.length];
        for (int g = 0; g < table.geneCount(); g++) {
            for (int s = 0; s < columns.length; s++) {
                values[g * columns.length + s] = table.value(g, columns[s]);
            }
        }
        return values;
    }

    /** @return each sample's class number */
    int[] classes() {
        return classOf.clone();
    }
}
