import java.io.BufferedWriter;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Locale;
import java.util.Random;
import miners.classify.ExpressionTable;
import miners.classify.LabelledSamples;

/**
 * A larger cohort made from a labelled one: COPIES copies of every sample, the first as it
 * is, every other one's values times (1 + 0.05 × a standard normal draw), each sample id
 * suffixed with its copy ("S1.3"). Writes OUT.expr.tsv and OUT.labels.tsv, only the first
 * COUNT samples when COUNT is given.
 *
 * <p>Arguments: EXPR.tsv LABELS.tsv COLUMN COPIES OUT [COUNT].
 */
public final class ReplicatedSamples {
    private static final double NOISE = 0.05;

    private ReplicatedSamples() {
    }

    public static void main(String[] args) throws IOException {
        LabelledSamples samples = LabelledSamples.read(ExpressionTable.read(Paths.get(args[0])),
                Paths.get(args[1]), args[2]);
        int copies = Integer.parseInt(args[3]);
        int count = args.length > 5 ? Integer.parseInt(args[5])
                : copies * samples.sampleCount();
        ExpressionTable table = samples.table();
        Random random = new Random(20261213L);
        try (BufferedWriter expr = Files.newBufferedWriter(Paths.get(args[4] + ".expr.tsv"),
                StandardCharsets.UTF_8);
                BufferedWriter labels = Files.newBufferedWriter(
                        Paths.get(args[4] + ".labels.tsv"), StandardCharsets.UTF_8)) {
            expr.write("probe");
            labels.write("sample\t" + args[2] + "\n");
            String[] names = samples.classNames();
            for (int i = 0; i < count; i++) {
                int s = i % samples.sampleCount();
                String id = table.sample(samples.column(s)) + "." + (i / samples.sampleCount());
                expr.write("\t" + id);
                labels.write(id + "\t" + names[samples.classOf(s)] + "\n");
            }
            expr.write("\n");
            for (int g = 0; g < table.geneCount(); g++) {
                StringBuilder line = new StringBuilder(table.gene(g));
                for (int i = 0; i < count; i++) {
                    double value = samples.value(g, i % samples.sampleCount());
                    double noisy = i < samples.sampleCount() ? value
                            : value * (1 + NOISE * random.nextGaussian());
                    line.append('\t').append(String.format(Locale.ROOT, "%.2f", noisy));
                }
                expr.write(line.append('\n').toString());
            }
        }
    }
}
