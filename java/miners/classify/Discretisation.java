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
 * order, intervals from low to high. A value equal to a cut falls in the lower interval. A
 * missing value (NaN) makes no item.
 */
public final class Discretisation {
    /** Stands for "no item" where a sample has no value for a gene. */
    static final int NO_ITEM = 0;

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
        return learn(training, Integer.MAX_VALUE, Integer.MAX_VALUE);
    }

    /**
     * Learns every gene's cut points and keeps the {@code maxGenes} genes whose cuts gain
     * the most information about the class (the earlier gene among equals), in table order.
     *
     * @param training the labelled training samples
     * @param maxGenes the number of genes to keep at most
     * @param cutDepth how often a gene's values are cut again on either side of a cut: 1
     *     gives one cut at most, 2 three, and so on
     * @return the kept genes' cut points
     */
    public static Discretisation learn(LabelledSamples training, int maxGenes, int cutDepth) {
        Object[] kept;
        try {
            kept = NativeClassifier.learnCuts(training.geneIds(), training.valuesByGene(),
                    training.sampleCount(), training.classes(), training.classNames(), maxGenes,
                    cutDepth);
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
        return new Discretisation((String[]) kept[0], (double[][]) kept[1]);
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
     * @param table an expression table
     * @return the row of each kept gene in the table, found by gene id; -1 for a gene it lacks
     */
    public int[] geneRowsIn(ExpressionTable table) {
        Map<String, Integer> rows = table.geneRows();
        int[] found = new int[geneNames.length];
        for (int g = 0; g < geneNames.length; g++) {
            found[g] = rows.getOrDefault(geneNames[g], -1);
        }
        return found;
    }

    /**
     * @param table    the table holding the sample
     * @param geneRows the rows of the kept genes, from {@link #geneRowsIn}
     * @param column   the sample's column
     * @return the items of the sample, one per kept gene in gene order; 0 (no item) where
     *     the table lacks the gene (row -1) or the value is missing
     */
    public int[] items(ExpressionTable table, int[] geneRows, int column) {
        int[] items = new int[geneNames.length];
        for (int g = 0; g < items.length; g++) {
            items[g] = geneRows[g] < 0 ? NO_ITEM : item(g, table.value(geneRows[g], column));
        }
        return items;
    }

    /**
     * @param valuesByGene a sample as gene id → value
     * @return the items of the sample, one per kept gene in gene order; 0 (no item) for a
     *     gene without a value
     */
    public int[] items(Map<String, Double> valuesByGene) {
        int[] items = new int[geneNames.length];
        for (int g = 0; g < items.length; g++) {
            Double value = valuesByGene.get(geneNames[g]);
            items[g] = value == null ? NO_ITEM : item(g, value);
        }
        return items;
    }

    private int item(int keptGene, double value) {
        return Double.isNaN(value) ? NO_ITEM
                : firstItem[keptGene] + interval(cuts[keptGene], value);
    }

    static int interval(double[] geneCuts, double value) {
        int below = 0;
        while (below < geneCuts.length && geneCuts[below] < value) {
            below++;
        }
        return below;
    }

    /** The kept gene of an item. */
    int geneOf(int item) {
        int g = Arrays.binarySearch(firstItem, item);
        if (g < 0) {
            g = -g - 2;
        }
        if (g < 0 || item >= numItems()) {
            throw new IllegalArgumentException("no item " + item);
        }
        return g;
    }

    /** The item of a gene's interval (0 … number of cuts). */
    int itemOf(int keptGene, int interval) {
        return firstItem[keptGene] + interval;
    }

    /**
     * @param item an item id
     * @return the item: its gene and interval, for instance {@code CD33 in (317, 1290]}
     * @throws IllegalArgumentException when no gene has this item
     */
    public ItemTable.Item item(int item) {
        int g = geneOf(item);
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
