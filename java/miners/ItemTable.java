package miners;

import java.io.IOException;
import java.math.BigDecimal;
import java.math.MathContext;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.TreeMap;

/**
 * What the items of a transaction file stand for: each item is one interval of one gene's
 * values. Read from and written as an items table, a tab-separated file with the header
 * {@code item gene interval low high} and one line per item, the item standing for the
 * gene's values v with low &lt; v &le; high ({@code -inf} and {@code inf} for no bound).
 */
public final class ItemTable {
    private static final String HEADER = "item\tgene\tinterval\tlow\thigh";

    /** Items of a rule in the order they read best: by gene, then interval. */
    public static final Comparator<Item> GENE_ORDER =
            Comparator.comparing(Item::gene).thenComparingInt(Item::interval);

    /** One item: a gene and an interval of its values, low &lt; value &le; high. */
    public static final class Item {
        private final int id;
        private final String gene;
        private final int interval;
        private final double low;
        private final double high;

        /**
         * @param id       the item's number in the transaction file, 1 and up
         * @param gene     the gene's name
         * @param interval the interval's number among the gene's intervals, from 0 for the lowest
         * @param low      the exclusive lower bound, {@link Double#NEGATIVE_INFINITY} for none
         * @param high     the inclusive upper bound, {@link Double#POSITIVE_INFINITY} for none
         * @throws IllegalArgumentException when id is below 1, interval below 0, a bound is
         *     not a number or low is not below high
         */
        public Item(int id, String gene, int interval, double low, double high) {
            if (id < 1 || interval < 0 || !(low < high)) {
                throw new IllegalArgumentException("item " + id + ", interval " + interval
                        + " of " + gene + ": needs id 1 and up, interval 0 and up and low < high,"
                        + " got (" + low + ", " + high + "]");
            }
            this.id = id;
            this.gene = gene;
            this.interval = interval;
            this.low = low;
            this.high = high;
        }

        /** @return the item's number in the transaction file */
        public int id() {
            return id;
        }

        /** @return the gene's name */
        public String gene() {
            return gene;
        }

        /** @return the interval's number among the gene's intervals, from 0 for the lowest */
        public int interval() {
            return interval;
        }

        /** @return the exclusive lower bound, {@link Double#NEGATIVE_INFINITY} for none */
        public double low() {
            return low;
        }

        /** @return the inclusive upper bound, {@link Double#POSITIVE_INFINITY} for none */
        public double high() {
            return high;
        }

        /**
         * @param value a value of the item's gene
         * @return whether the item holds for it: low &lt; value &le; high
         */
        public boolean holds(double value) {
            return low < value && value <= high;
        }

        /**
         * The gene and its interval with the bounds as the data gives them, for instance
         * {@code X15 in (3963.16, inf)} or {@code X26 in (-inf, 6225.98]}.
         */
        @Override
        public String toString() {
            return gene + " in (" + bound(low) + ", " + bound(high)
                    + (high == Double.POSITIVE_INFINITY ? ")" : "]");
        }

        @Override
        public boolean equals(Object other) {
            if (!(other instanceof Item)) {
                return false;
            }
            Item item = (Item) other;
            return id == item.id && gene.equals(item.gene) && interval == item.interval
                    && low == item.low && high == item.high;
        }

        @Override
        public int hashCode() {
            return (id * 31 + gene.hashCode()) * 31 + interval;
        }
    }

    private final Map<Integer, Item> items;

    private ItemTable(Map<Integer, Item> items) {
        this.items = Collections.unmodifiableMap(items);
    }

    /**
     * @param items the items, each id once
     * @return the table of these items
     * @throws IllegalArgumentException when an id occurs twice
     */
    public static ItemTable of(Collection<Item> items) {
        Map<Integer, Item> byId = new TreeMap<>();
        for (Item item : items) {
            if (byId.put(item.id(), item) != null) {
                throw new IllegalArgumentException("item " + item.id() + " given twice");
            }
        }
        return new ItemTable(byId);
    }

    /**
     * Reads an items table.
     *
     * @param file the table
     * @return its items
     * @throws MalformedFileException when the header, a field count, a number or an id repeat
     *     is wrong; the message names the line
     * @throws IOException when the file cannot be read
     */
    public static ItemTable read(Path file) throws IOException {
        List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
        if (lines.isEmpty() || !lines.get(0).equals(HEADER)) {
            throw new MalformedFileException(file, 1, "expected the header \"" + HEADER + "\"");
        }
        Map<Integer, Item> items = new TreeMap<>();
        for (int i = 1; i < lines.size(); i++) {
            Item item = parseItem(lines.get(i).split("\t", -1), file, i + 1);
            if (items.put(item.id(), item) != null) {
                throw new MalformedFileException(file, i + 1, "item " + item.id() + " again");
            }
        }
        return new ItemTable(items);
    }

    /**
     * Writes the table as {@link #read} reads it, bounds as {@link Item#toString} shows them.
     *
     * @param file the file to write (replaced)
     * @throws IOException when it cannot be written
     */
    public void write(Path file) throws IOException {
        List<String> lines = new ArrayList<>();
        lines.add(HEADER);
        for (Item item : items.values()) {
            lines.add(item.id() + "\t" + item.gene() + "\t" + item.interval() + "\t"
                    + bound(item.low()) + "\t" + bound(item.high()));
        }
        Files.write(file, lines, StandardCharsets.UTF_8);
    }

    /** @return every item, by ascending id */
    public List<Item> items() {
        return new ArrayList<>(items.values());
    }

    /**
     * @param id an item id
     * @return the item with this id
     * @throws IllegalArgumentException when the table does not hold it
     */
    public Item item(int id) {
        Item item = items.get(id);
        if (item == null) {
            throw new IllegalArgumentException("no item " + id + " in the items table");
        }
        return item;
    }

    /**
     * @param ids item ids
     * @return their items, by gene and then interval
     * @throws IllegalArgumentException when the table does not hold one of them
     */
    public List<Item> items(int[] ids) {
        List<Item> found = new ArrayList<>();
        for (int id : ids) {
            found.add(item(id));
        }
        found.sort(GENE_ORDER);
        return found;
    }

    /**
     * The rule group in words, items by gene and then interval: {@code X15 in (3963.16, inf)
     * and X26 in (-inf, 6225.98] => class 1 (confidence 0.857143, support 6)}.
     *
     * @param group a rule group mined from data of these items
     * @return the group in words
     * @throws IllegalArgumentException when the table does not hold one of its items
     */
    public String describe(RuleGroup group) {
        StringBuilder text = new StringBuilder();
        for (Item item : items(group.items())) {
            text.append(text.length() == 0 ? "" : " and ").append(item);
        }
        return text + String.format(Locale.ROOT, " => class %d (confidence %.6f, support %d)",
                group.classLabel(), group.confidence(), group.support());
    }

    @Override
    public String toString() {
        return items.size() + " items";
    }

    /**
     * A bound as the data gives it: cut points are midpoints of data values, so their
     * shortest decimal has few digits, and 15 significant digits (what a double holds
     * for sure) drop the noise of binary arithmetic: 1695.985, not 1695.9850000000001.
     */
    static String bound(double value) {
        if (Double.isInfinite(value)) {
            return value > 0 ? "inf" : "-inf";
        }
        return new BigDecimal(value).round(new MathContext(15)).stripTrailingZeros()
                .toPlainString();
    }

    private static Item parseItem(String[] fields, Path file, int lineNumber)
            throws MalformedFileException {
        if (fields.length != 5) {
            throw new MalformedFileException(file, lineNumber, fields.length
                    + " tab-separated fields; expected 5: item gene interval low high");
        }
        try {
            return new Item(Tokens.integer(fields[0], file, lineNumber), fields[1],
                    Tokens.integer(fields[2], file, lineNumber),
                    parseBound(fields[3], file, lineNumber),
                    parseBound(fields[4], file, lineNumber));
        } catch (IllegalArgumentException e) {
            throw new MalformedFileException(file, lineNumber, e.getMessage());
        }
    }

    private static double parseBound(String text, Path file, int lineNumber)
            throws MalformedFileException {
        switch (text) {
            case "-inf":
                return Double.NEGATIVE_INFINITY;
            case "inf":
                return Double.POSITIVE_INFINITY;
            default:
                if (!Tokens.isDecimal(text)) {
                    throw new MalformedFileException(file, lineNumber, "\"" + text
                            + "\" is no bound; expected a decimal number, -inf or inf");
                }
                return Double.parseDouble(text);
        }
    }
}
