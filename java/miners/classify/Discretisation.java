package miners.classify;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import miners.ItemTable;

/**
 * Cut points per gene learnt on labelled samples, and the items they make: every interval
 * of a gene that keeps at least one cut is one item, numbered from 1 gene by gene in table
 * order, intervals from low to high. A value equal to a cut falls in the lower interval.
 */
public final class Discretisation {
    private final String[] geneNames;
    private final double[][] cuts;
    private final int[] firstItem;

    private Discretisation(String[] geneNames, double[][] cuts) {
        this.geneNames = geneNames;
        this.cuts = cuts;
        this.firstItem = new int[cuts.length];
        int next = 1;
        for (int g = 0; g < cuts.length; g++) {
            firstItem[g] = next;
            next += cuts[g].length + 1;
        }
    }

    /**
     * @param training the labelled training samples
     * @return every gene's cut points learnt on them; genes without a cut are left out
     */
    public static Discretisation learn(LabelledSamples training) {
        ExpressionTable table = training.table();
        int[] classes = new int[training.sampleCount()];
        for (int s = 0; s < classes.length; s++) {
            classes[s] = training.classOf(s);
        }
        List<String> kept = new ArrayList<>();
        List<double[]> keptCuts = new ArrayList<>();
        double[] values = new double[classes.length];
        for (int g = 0; g < table.geneCount(); g++) {
            for (int s = 0; s < values.length; s++) {
                values[s] = training.value(g, s);
            }
            double[] geneCuts = EntropyCuts.cutPoints(values, classes, training.classCount());
            if (geneCuts.length > 0) {
                kept.add(table.gene(g));
                keptCuts.add(geneCuts);
            }
        }
        return new Discretisation(kept.toArray(new String[0]), keptCuts.toArray(new double[0][]));
    }

    /**
     * @param geneNames the genes, in item order
     * @param cuts      each gene's cut points, ascending
     * @return cut points given by hand
     */
    public static Discretisation of(String[] geneNames, double[][] cuts) {
        return new Discretisation(geneNames.clone(), cuts.clone());
    }

    /** @return the number of genes kept */
    public int geneCount() {
        return geneNames.length;
    }

    /**
     * @param keptGene a kept gene's number, from 0
     * @return its id
     */
    public String gene(int keptGene) {
        return geneNames[keptGene];
    }

    /**
     * @param keptGene a kept gene's number, from 0
     * @return its cut points, ascending
     */
    public double[] cuts(int keptGene) {
        return cuts[keptGene].clone();
    }

    /** @return one more than the largest item id, as the miner counts items */
    public int numItems() {
        int last = geneNames.length - 1;
        return last < 0 ? 1 : firstItem[last] + cuts[last].length + 1;
    }

    /**
     * @param table     a table holding every kept gene
     * @param tableName the table's name for the message
     * @return the row of each kept gene in the table, found by gene id
     * @throws IOException when the table lacks a kept gene
     */
    public int[] geneRowsIn(ExpressionTable table, String tableName) throws IOException {
        Map<String, Integer> rows = table.geneRows();
        int[] found = new int[geneNames.length];
        for (int g = 0; g < geneNames.length; g++) {
            Integer row = rows.get(geneNames[g]);
            if (row == null) {
                throw new IOException(tableName + ": gene '" + geneNames[g]
                        + "' of the training data is missing");
            }
            found[g] = row;
        }
        return found;
    }

    /**
     * @param table    the table holding the sample
     * @param geneRows the rows of the kept genes, from {@link #geneRowsIn}
     * @param column   the sample's column
     * @return the items of the sample, ascending: one per kept gene
     */
    public int[] items(ExpressionTable table, int[] geneRows, int column) {
        int[] items = new int[geneNames.length];
        for (int g = 0; g < items.length; g++) {
            items[g] = firstItem[g] + interval(cuts[g], table.value(geneRows[g], column));
        }
        return items;
    }

    /**
     * @param valuesByGene a sample as gene id → value; every kept gene needs a value
     * @return the items of the sample, ascending: one per kept gene
     * @throws IllegalArgumentException when a kept gene has no value
     */
    public int[] items(Map<String, Double> valuesByGene) {
        int[] items = new int[geneNames.length];
        for (int g = 0; g < items.length; g++) {
            Double value = valuesByGene.get(geneNames[g]);
            if (value == null) {
                throw new IllegalArgumentException("the sample has no value for gene '"
                        + geneNames[g] + "'");
            }
            items[g] = firstItem[g] + interval(cuts[g], value);
        }
        return items;
    }

    private static int interval(double[] geneCuts, double value) {
        int below = 0;
        while (below < geneCuts.length && geneCuts[below] < value) {
            below++;
        }
        return below;
    }

    /**
     * @param item an item id
     * @return the item: its gene and interval, for instance {@code CD33 in (317, 1290]}
     * @throws IllegalArgumentException when no gene has this item
     */
    public ItemTable.Item item(int item) {
        int g = Arrays.binarySearch(firstItem, item);
        if (g < 0) {
            g = -g - 2;
        }
        if (g < 0 || item >= numItems()) {
            throw new IllegalArgumentException("no item " + item);
        }
        int interval = item - firstItem[g];
        double[] geneCuts = cuts[g];
        return new ItemTable.Item(item, geneNames[g], interval,
                interval == 0 ? Double.NEGATIVE_INFINITY : geneCuts[interval - 1],
                interval == geneCuts.length ? Double.POSITIVE_INFINITY : geneCuts[interval]);
    }

    /** @return every item, as an items table */
    public ItemTable itemTable() {
        List<ItemTable.Item> items = new ArrayList<>();
        for (int item = 1; item < numItems(); item++) {
            items.add(item(item));
        }
        return ItemTable.of(items);
    }
}
