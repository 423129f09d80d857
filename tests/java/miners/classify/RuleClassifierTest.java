package miners.classify;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.time.Duration;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import miners.MiningCancelledException;
import org.junit.Test;

/**
 * Scoring on hand-made rules. Genes G1, G2, G3 have one cut each at 0: items 1, 3, 5 are the
 * low intervals, 2, 4, 6 the high ones. Class a (4 samples) has "G1 high" (support 4, weight
 * 1) and "G2 high and G3 high" (support 2, weight 0.5); class b (2 samples) has "G1 low"
 * (support 2, weight 1) and "G2 low and G3 low" (support 1 with 1 exception: confidence
 * 0.5, weight 0.25). A class scores the share of its rule weight that the sample bears out, a
 * pair that misses one item counting half.
 */
public class RuleClassifierTest {
    private static final RuleClassifier CLASSIFIER = model(String.join("\n",
            "format\tminers-rule-classifier\t1",
            "class\ta\t4", "class\tb\t2",
            "gene\tG1\t0", "gene\tG2\t0", "gene\tG3\t0",
            "rules\ta\t2",
            "rule\t4\t0\t1.000\tG1 in (0, inf)",
            "rule\t2\t0\t1.000\tG2 in (0, inf)\tG3 in (0, inf)",
            "rules\tb\t2",
            "rule\t2\t0\t1.000\tG1 in (-inf, 0]",
            "rule\t1\t1\t0.500\tG2 in (-inf, 0]\tG3 in (-inf, 0]",
            "end", ""));

    private static RuleClassifier model(String text) {
        try {
            return ModelFile.parse(text, "the test model");
        } catch (IOException e) {
            throw new AssertionError(e);
        }
    }

    /** A sample from the items' intervals: 1 above the cut, -1 below, none where 0. */
    private static Map<String, Double> sample(int... items) {
        Map<String, Double> values = new HashMap<>();
        for (int g = 0; g < items.length; g++) {
            if (items[g] != 0) {
                values.put("G" + (g + 1), items[g] % 2 == 0 ? 1.0 : -1.0);
            }
        }
        return values;
    }

    @Test
    public void rulesThatHoldAndHalfOfThoseOneConditionShortDecideElseTheLargestClass() {
        Object[][] cases = {
            // items (0: gene missing), class, decision, score of a, score of b, deciding rule,
            // the numbers of the rules that fired (a's are 1 and 2, b's 3 and 4)
            // a: "G1 high" and half of its pair; b: half of its pair
            {new int[] {2, 4, 5}, "a", Prediction.Decision.RULES, 1.25 / 1.5, 0.125 / 1.25,
                "G1 in (0, inf) => a (confidence 1.000, support 4)", "1"},
            {new int[] {1, 3, 5}, "b", Prediction.Decision.RULES, 0.0, 1.0,
                "G1 in (-inf, 0] => b (confidence 1.000, support 2)", "3,4"},
            {new int[] {1, 4, 6}, "b", Prediction.Decision.RULES, 0.5 / 1.5, 1 / 1.25,
                "G1 in (-inf, 0] => b (confidence 1.000, support 2)", "3"},
            // G1 missing: no rule holds; a's pair lacks G2 high, b's pair G3 low
            {new int[] {0, 3, 6}, "a", Prediction.Decision.PARTIAL, 0.25 / 1.5, 0.125 / 1.25,
                Prediction.PARTIAL
                    + "G2 in (0, inf) and G3 in (0, inf) => a (confidence 1.000, support 2)", "-"},
        };
        for (Object[] c : cases) {
            Prediction p = CLASSIFIER.predict(sample((int[]) c[0]));
            String label = Arrays.toString((int[]) c[0]);
            assertEquals(label, c[1], p.predictedClass());
            assertEquals(label, c[2], p.decision());
            assertEquals(label, (double) c[3], p.score("a"), 1e-12);
            assertEquals(label, (double) c[4], p.score("b"), 1e-12);
            assertEquals(label, c[5], p.decidingRule());
            assertEquals(label, c[6], p.firedRuleNumbers());
        }
    }

    @Test
    public void aSampleWithoutSomeGenesCountsThemAndOneWithoutAllIsRefused() {
        Prediction p = CLASSIFIER.predict(Map.of("G1", 1.0, "G2", Double.NaN));
        assertEquals("a", p.predictedClass());
        assertEquals(2, p.missingGenes());
        try {
            CLASSIFIER.predict(Map.of("G9", 1.0));
            throw new AssertionError("a sample without any model gene was predicted");
        } catch (IllegalArgumentException e) {
            assertEquals("the sample has a value for none of the model's 3 genes", e.getMessage());
        }
    }

    /** A model of no gene (none told its classes apart) predicts its largest class. */
    @Test
    public void aModelWithoutGenesPredictsItsLargestClass() throws IOException {
        RuleClassifier empty = model(String.join("\n", "format\tminers-rule-classifier\t1",
                "class\ta\t2", "class\tb\t3", "rules\ta\t0", "rules\tb\t0", "end", ""));
        ExpressionTable table = new ExpressionTable(new String[] {"G1"}, new String[] {"s1"},
                new double[][] {{1}});
        for (Prediction p : List.of(empty.predict(Map.of()),
                empty.predictAll(table, "table").get(0))) {
            assertEquals("b", p.predictedClass());
            assertEquals(Prediction.Decision.FALLBACK, p.decision());
        }
    }

    /**
     * A table's samples with values for 3, 2, 1 and none of the model's 3 genes (NaN: missing):
     * a sample with fewer than the share asked for, or with none, gets "?" and says why.
     */
    @Test
    public void aSampleWithTooFewOfTheModelsGenesGetsNoPrediction() throws IOException {
        double n = Double.NaN;
        ExpressionTable table = new ExpressionTable(new String[] {"G1", "G2", "G3"},
                new String[] {"s3", "s2", "s1", "s0"},
                new double[][] {{1, 1, 1, n}, {1, 1, n, n}, {1, n, n, n}});
        String none = "?: no prediction: a value for none of the model's 3 genes";
        Object[][] cases = {
            // least share of the genes (null: the default, half), then each sample's class, or
            // its prediction as text when it gets none
            {null, "a", "a",
                "?: no prediction: a value for 1 of the model's 3 genes, fewer than 2", none},
            {0.0, "a", "a", "a", none},
            {1.0, "a", "?: no prediction: a value for 2 of the model's 3 genes, fewer than 3",
                "?: no prediction: a value for 1 of the model's 3 genes, fewer than 3", none},
        };
        for (Object[] c : cases) {
            List<Prediction> p = c[0] == null ? CLASSIFIER.predictAll(table, "table")
                    : CLASSIFIER.predictAll(table, "table", (double) c[0]);
            for (int s = 0; s < 4; s++) {
                assertEquals(c[0] + " " + s, c[s + 1], p.get(s).decision()
                        == Prediction.Decision.NONE ? p.get(s).toString()
                        : p.get(s).predictedClass());
            }
        }
    }

    /**
     * Three classes of three samples each, gene Gc high (10 + sample) in class c only: each
     * class is mined against the two others and its rule "Gc in (9, inf)" decides its samples.
     */
    @Test
    public void moreThanTwoClassesAreEachMinedAgainstTheOthers() throws Exception {
        String[] classes = {"a", "a", "a", "b", "b", "b", "c", "c", "c"};
        double[][] values = new double[3][classes.length];
        for (int g = 0; g < 3; g++) {
            for (int s = 0; s < classes.length; s++) {
                values[g][s] = s / 3 == g ? 10 + s : s % 3;
            }
        }
        ExpressionTable table = new ExpressionTable(new String[] {"Ga", "Gb", "Gc"},
                new String[] {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"}, values);
        RuleClassifier model = RuleClassifier.train(
                LabelledSamples.of(table, new int[] {0, 1, 2, 3, 4, 5, 6, 7, 8}, classes),
                new TrainingOptions());
        assertEquals("Gc in (9, inf) => c (confidence 1.000, support 3)",
                model.describe(model.rules("c").get(0)));
        assertEquals("b", model.predict(Map.of("Ga", 0.0, "Gb", 20.0, "Gc", 1.0))
                .predictedClass());
        assertEquals("c", model.predict(Map.of("Gc", 20.0)).predictedClass());
    }

    @Test
    public void trainingStopsWhenItsTimeoutRunsOut() throws Exception {
        // Mining 400 samples with k = 100 takes seconds on any machine.
        int sampleCount = 400;
        int geneCount = 500;
        Random random = new Random(3);
        String[] genes = new String[geneCount];
        String[] samples = new String[sampleCount];
        String[] classes = new String[sampleCount];
        int[] columns = new int[sampleCount];
        double[][] values = new double[geneCount][sampleCount];
        for (int s = 0; s < sampleCount; s++) {
            samples[s] = "s" + s;
            classes[s] = s % 2 == 0 ? "a" : "b";
            columns[s] = s;
        }
        for (int g = 0; g < geneCount; g++) {
            genes[g] = "G" + g;
            for (int s = 0; s < sampleCount; s++) {
                values[g][s] = random.nextDouble() + 0.3 * (s % 2);
            }
        }
        TrainingOptions options = new TrainingOptions();
        options.kValue = 100;
        options.maxGenes = 200;
        options.timeout = Duration.ofMillis(500);
        LabelledSamples training = LabelledSamples.of(
                new ExpressionTable(genes, samples, values), columns, classes);
        long started = System.nanoTime();
        MiningCancelledException stopped = assertThrows(MiningCancelledException.class,
                () -> RuleClassifier.train(training, options));
        assertTrue(stopped.timedOut());
        assertTrue(System.nanoTime() - started < TimeUnit.SECONDS.toNanos(3));
    }
}
