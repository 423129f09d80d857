package miners.report;

import com.google.gson.GsonBuilder;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.function.IntFunction;
import miners.RegCluster;

/**
 * Every cluster as TSV and JSON, one record each, family by family with each representative
 * first: conditions in chain order, p-members and n-members, each by number and by name, the
 * family's rank and the coherence score. The TSV keeps the columns of earlier reports in
 * their order and adds family and score at the end.
 */
public final class ClusterExport {
    static final String TSV_HEADER = "rank\tcluster\tgenes\tconditions\tsize\tchain\tchain_names"
            + "\tp_members\tp_member_names\tn_members\tn_member_names\tfamily\tscore\n";

    private ClusterExport() {
    }

    /** Ranks count from 1 in row order; "cluster" is the place in the result file, from 0. */
    public static String tsv(Analysis analysis) {
        StringBuilder out = new StringBuilder(TSV_HEADER);
        int[] order = analysis.familyOrder();
        for (int row = 0; row < order.length; row++) {
            int number = order[row];
            RegCluster c = analysis.clusters.get(number);
            out.append(row + 1).append('\t').append(number).append('\t')
                    .append(c.genes()).append('\t').append(c.conditions())
                    .append('\t').append(c.cells());
            appendTsvList(out, c.chain(), analysis.matrix::conditionName);
            appendTsvList(out, c.pMembers(), analysis.matrix::geneName);
            appendTsvList(out, c.nMembers(), analysis.matrix::geneName);
            out.append('\t').append(analysis.families.familyOf(number) + 1).append('\t')
                    .append(twoDecimals(analysis.scores[number].z)).append('\n');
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

    static String twoDecimals(double value) {
        return String.format(Locale.ROOT, "%.2f", value);
    }

    public static String json(Analysis analysis) {
        List<Map<String, Object>> records = new ArrayList<>();
        int[] order = analysis.familyOrder();
        for (int row = 0; row < order.length; row++) {
            int number = order[row];
            RegCluster c = analysis.clusters.get(number);
            Coherence.Score score = analysis.scores[number];
            Map<String, Object> record = new LinkedHashMap<>();
            record.put("rank", row + 1);
            record.put("cluster", number);
            record.put("family", analysis.families.familyOf(number) + 1);
            record.put("genes", c.genes());
            record.put("conditions", c.conditions());
            record.put("size", c.cells());
            record.put("coherence", round(score.coherence));
            record.put("score", round(score.z));
            record.put("p_value", round(score.pValue));
            putList(record, "chain", c.chain(), analysis.matrix::conditionName);
            putList(record, "p_members", c.pMembers(), analysis.matrix::geneName);
            putList(record, "n_members", c.nMembers(), analysis.matrix::geneName);
            records.add(record);
        }
        return new GsonBuilder().disableHtmlEscaping().create().toJson(records) + "\n";
    }

    private static void putList(Map<String, Object> record, String key, int[] numbers,
            IntFunction<String> name) {
        List<String> names = new ArrayList<>();
        for (int number : numbers) {
            names.add(name.apply(number));
        }
        record.put(key, numbers);
        record.put(key + "_names", names);
    }

    /** Four decimals, enough for a score and short in the files. */
    static double round(double value) {
        return Math.round(value * 1e4) / 1e4;
    }
}
