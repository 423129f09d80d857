package miners;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * What the items of a transaction file stand for, read from its items table: a
 * tab-separated file with the header "item gene interval low high" and one line per item,
 * the item standing for the gene's values in the interval low &lt; value &le; high.
 */
public final class ItemTable {
    /** One item: a gene and an interval of its values. */
    public static final class Item {
        private final int id;
        private final String gene;
        private final int interval;
        private final String low;
        private final String high;

        Item(int id, String gene, int interval, String low, String high) {
            this.id = id;
            this.gene = gene;
            this.interval = interval;
            this.low = low;
            this.high = high;
        }

        public int id() {
            return id;
        }

        public String gene() {
            return gene;
        }

        /** The interval's number among the gene's intervals, from 0 for the lowest. */
        public int interval() {
            return interval;
        }

        /** The exclusive lower bound as the table writes it ("-inf" for none). */
        public String low() {
            return low;
        }

        /** The inclusive upper bound as the table writes it ("inf" for none). */
        public String high() {
            return high;
        }

        /** The gene and its interval, for instance "X15 (3963.16, inf]". */
        @Override
        public String toString() {
            return gene + " (" + low + ", " + high + "]";
        }
    }

    private final Map<Integer, Item> items;

    private ItemTable(Map<Integer, Item> items) {
        this.items = items;
    }

    public static ItemTable read(Path file) throws IOException {
        List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
        if (lines.isEmpty() || !lines.get(0).startsWith("item\tgene\tinterval")) {
            throw Tokens.malformed(file, 1, "expected the header \"item gene interval low high\"");
        }
        Map<Integer, Item> items = new HashMap<>();
        for (int i = 1; i < lines.size(); i++) {
            String[] fields = lines.get(i).split("\t");
            if (fields.length != 5) {
                throw Tokens.malformed(file, i + 1, fields.length + " fields, 5 expected");
            }
            int id = Tokens.integer(fields[0], file, i + 1);
            int interval = Tokens.integer(fields[2], file, i + 1);
            items.put(id, new Item(id, fields[1], interval, fields[3], fields[4]));
        }
        return new ItemTable(items);
    }

    /** The item with this id; an id the table does not hold is an error. */
    public Item item(int id) {
        Item item = items.get(id);
        if (item == null) {
            throw new IllegalArgumentException("no item " + id + " in the items table");
        }
        return item;
    }

    /**
     * The rule group in words: "X15 (3963.16, inf] and X26 (-inf, 6225.98] => class 1
     * (confidence 0.857143, support 6)".
     */
    public String describe(RuleGroup group) {
        StringBuilder text = new StringBuilder();
        for (int id : group.items()) {
            text.append(text.length() == 0 ? "" : " and ").append(item(id));
        }
        return text + String.format(Locale.ROOT, " => class %d (confidence %.6f, support %d)",
                group.classLabel(), group.confidence(), group.support());
    }
}
