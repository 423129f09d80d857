package miners.report;

import com.google.gson.stream.JsonWriter;
import java.io.IOException;
import java.io.StringWriter;
import java.io.UncheckedIOException;
import java.util.Locale;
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

    /** The same records as JSON, written as a stream (60,000 records are common). */
    public static String json(Analysis analysis) {
        StringWriter text = new StringWriter();
        try (JsonWriter out = new JsonWriter(text)) {
            out.beginArray();
            int[] order = analysis.familyOrder();
            for (int row = 0; row < order.length; row++) {
                int number = order[row];
                RegCluster c = analysis.clusters.get(number);
                Coherence.Score score = analysis.scores[number];
                out.beginObject().name("rank").value(row + 1).name("cluster").value(number)
                        .name("family").value(analysis.families.familyOf(number) + 1)
                        .name("genes").value(c.genes()).name("conditions").value(c.conditions())
                        .name("size").value(c.cells())
                        .name("coherence").value(round(score.coherence))
                        .name("score").value(round(score.z))
                        .name("p_value").value(round(score.pValue));
                writeList(out, "chain", c.chain(), analysis.matrix::conditionName);
                writeList(out, "p_members", c.pMembers(), analysis.matrix::geneName);
                writeList(out, "n_members", c.nMembers(), analysis.matrix::geneName);
                out.endObject();
            }
            out.endArray();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return text + "\n";
    }

    private static void writeList(JsonWriter out, String key, int[] numbers,
            IntFunction<String> name) throws IOException {
        out.name(key).beginArray();
        for (int number : numbers) {
            out.value(number);
        }
        out.endArray().name(key + "_names").beginArray();
        for (int number : numbers) {
            out.value(name.apply(number));
        }
        out.endArray();
    }

    /** Four decimals, enough for a score and short in the files. */
    static double round(double value) {
        return Math.round(value * 1e4) / 1e4;
    }
}
