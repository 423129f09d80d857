package miners.classify;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;

/**
 * Training samples: the expression values of the samples a labels file names, in its order,
 * each with its class. Classes are numbered in the sorted order of their names.
 */
public final class LabelledSamples {
    private final ExpressionTable table;
    private final int[] columns;
    private final String[] classNames;
    private final int[] classOf;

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
     */
    public static LabelledSamples read(ExpressionTable table, Path labels, String classColumn)
            throws IOException {
        List<String[]> sampleAndClass = readLabels(labels, classColumn);
        Map<String, Integer> known = table.sampleColumns();
        int[] columns = new int[sampleAndClass.size()];
        String[] names = new String[columns.length];
        for (int i = 0; i < columns.length; i++) {
            Integer column = known.get(sampleAndClass.get(i)[0]);
            if (column == null) {
                throw new IOException(labels + ": sample '" + sampleAndClass.get(i)[0]
                        + "' is not a column of the expression table");
            }
            columns[i] = column;
            names[i] = sampleAndClass.get(i)[1];
        }
        return of(table, columns, names);
    }

    /** The given columns of the table with their class names. */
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
                        + classColumn + "'");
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
            return rows;
        }
    }

    /** The chosen samples only (positions in this set), keeping their class names. */
    public LabelledSamples subset(int[] samples) {
        int[] chosen = new int[samples.length];
        String[] names = new String[samples.length];
        for (int i = 0; i < samples.length; i++) {
            chosen[i] = columns[samples[i]];
            names[i] = classNames[classOf[samples[i]]];
        }
        return of(table, chosen, names);
    }

    public ExpressionTable table() {
        return table;
    }

    public int sampleCount() {
        return columns.length;
    }

    /** Column of the expression table holding the sample. */
    public int column(int sample) {
        return columns[sample];
    }

    public double value(int gene, int sample) {
        return table.value(gene, columns[sample]);
    }

    public int classOf(int sample) {
        return classOf[sample];
    }

    public String[] classNames() {
        return classNames.clone();
    }

    public int classCount() {
        return classNames.length;
    }

    /** Number of samples of each class. */
    public int[] classSizes() {
        int[] sizes = new int[classNames.length];
        for (int c : classOf) {
            sizes[c]++;
        }
        return sizes;
    }
}
