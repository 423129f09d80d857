package miners.report;

import java.util.List;
import java.util.function.IntFunction;
import miners.ExpressionMatrix;

/**
 * Ranked clusters as TSV and JSON, one cluster per record: conditions in chain order,
 * p-members and n-members, each by number and by name.
 */
public final class ClusterExport {
    static final String TSV_HEADER = "rank\tcluster\tgenes\tconditions\tsize\tchain\tchain_names"
            + "\tp_members\tp_member_names\tn_members\tn_member_names\n";

    private ClusterExport() {
    }

    /** Ranks count from 1 in list order; "cluster" is the place in the result file, from 0. */
    public static String tsv(List<Cluster> ranked, ExpressionMatrix matrix) {
        StringBuilder out = new StringBuilder(TSV_HEADER);
        for (int r = 0; r < ranked.size(); r++) {
            Cluster c = ranked.get(r);
            out.append(r + 1).append('\t').append(c.number()).append('\t').append(c.geneCount())
                    .append('\t').append(c.chain().length).append('\t').append(c.size());
            appendTsvList(out, c.chain(), matrix::conditionName);
            appendTsvList(out, c.pMembers(), matrix::geneName);
            appendTsvList(out, c.nMembers(), matrix::geneName);
            out.append('\n');
        }
        return out.toString();
    }

    private static void appendTsvList(StringBuilder out, int[] numbers, IntFunction<String> name) {
        StringBuilder names = new StringBuilder();
        out.append('\t');
        for (int i = 0; i < numbers.length; i++) {
            out.append(i == 0 ? "" : ",").append(numbers[i]);
            names.append(i == 0 ? "" : ",").append(name.apply(numbers[i]));
        }
        out.append('\t').append(names);
    }

    public static String json(List<Cluster> ranked, ExpressionMatrix matrix) {
        StringBuilder out = new StringBuilder("[\n");
        for (int r = 0; r < ranked.size(); r++) {
            Cluster c = ranked.get(r);
            out.append("  {\"rank\": ").append(r + 1).append(", \"cluster\": ").append(c.number())
                    .append(", \"genes\": ").append(c.geneCount())
                    .append(", \"conditions\": ").append(c.chain().length)
                    .append(", \"size\": ").append(c.size());
            appendJsonList(out, "chain", c.chain(), matrix::conditionName);
            appendJsonList(out, "p_members", c.pMembers(), matrix::geneName);
            appendJsonList(out, "n_members", c.nMembers(), matrix::geneName);
            out.append(r + 1 < ranked.size() ? "},\n" : "}\n");
        }
        return out.append("]\n").toString();
    }

    private static void appendJsonList(StringBuilder out, String key, int[] numbers,
            IntFunction<String> name) {
        StringBuilder names = new StringBuilder();
        out.append(", \"").append(key).append("\": [");
        for (int i = 0; i < numbers.length; i++) {
            out.append(i == 0 ? "" : ", ").append(numbers[i]);
            names.append(i == 0 ? "" : ", ").append(jsonString(name.apply(numbers[i])));
        }
        out.append("], \"").append(key).append("_names\": [").append(names).append(']');
    }

    static String jsonString(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (char ch : text.toCharArray()) {
            if (ch == '"' || ch == '\\') {
                out.append('\\').append(ch);
            } else if (ch < 0x20) {
                out.append(String.format("\\u%04x", (int) ch));
            } else {
                out.append(ch);
            }
        }
        return out.append('"').toString();
    }
}
