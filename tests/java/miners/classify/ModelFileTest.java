package miners.classify;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import miners.TestFiles;
import org.junit.Test;

public class ModelFileTest {
    private static LabelledSamples read(Path expression, Path labels) throws IOException {
        return LabelledSamples.read(ExpressionTable.read(expression), labels, "class");
    }

    /**
     * The fixture by hand: G1 is 1 … 5 in healthy and 11 … 15 in sick samples, cut at 8;
     * G3 is 20 … 23, 30 against 31 … 35, cut at 30.5; G2 mixes the classes and gets no cut.
     * Each class (support 0.7 × 5 → 4) has one group, its two low or high items, and each
     * item alone leaves out the other class: two rules of one condition per class.
     */
    @Test
    public void theHandWorkedFixtureGivesItsModelAndPredictions() throws IOException {
        RuleClassifier model = RuleClassifier.train(read(TestFiles.fixture(
                "classify/train.expr.tsv"), TestFiles.fixture("classify/train.labels.tsv")),
                new TrainingOptions());
        Path saved = Paths.get("fixture.model");
        model.save(saved);
        assertEquals(Files.readString(TestFiles.fixture("classify/expected.model")),
                Files.readString(saved));
        List<Prediction> p = model.predictAll(
                ExpressionTable.read(TestFiles.fixture("classify/test.expr.tsv")), "test");
        // t1: G1 2, G3 21, both healthy rules hold; t2: G1 14, G3 36, both sick rules hold
        assertEquals("healthy: G1 in (-inf, 8] => healthy (confidence 1.000, support 5)",
                p.get(0).toString());
        assertEquals("sick: G1 in (8, inf) => sick (confidence 1.000, support 5)",
                p.get(1).toString());
        assertEquals(1.0, p.get(1).score("sick"), 0.0);
    }

    @Test
    public void aSavedModelLoadsToTheSamePredictionsAndTheSameFile() throws IOException {
        RuleClassifier trained = RuleClassifier.train(read(
                TestFiles.data("labelled/golub_train.expr.tsv"),
                TestFiles.data("labelled/golub_train.labels.tsv")), new TrainingOptions());
        Path first = Paths.get("golub.model");
        trained.save(first);
        RuleClassifier loaded = RuleClassifier.load(first);
        ExpressionTable test = ExpressionTable.read(TestFiles.data("labelled/golub_test.expr.tsv"));
        List<Prediction> before = trained.predictAll(test, "test");
        List<Prediction> after = loaded.predictAll(test, "test");
        for (int s = 0; s < before.size(); s++) {
            assertEquals(before.get(s).toString(), after.get(s).toString());
            assertEquals(before.get(s).scores(), after.get(s).scores());
        }
        Path second = Paths.get("golub-again.model");
        loaded.save(second);
        String text = Files.readString(first);
        assertEquals(text, Files.readString(second));
        assertFalse("a bound with binary noise",
                Pattern.compile("\\d\\.\\d{8,}").matcher(text).find());
    }

    @Test
    public void aDamagedOrForeignFileIsRefusedNamingItsLine() throws IOException {
        List<String> good = Files.readAllLines(TestFiles.fixture("classify/expected.model"));
        String[][] cases = {
            // line to change (1-based), its new text ("" drops it), the message after "line N: "
            {"1", "probe\tS1\tS2", "line 1: not a rule classifier model"},
            {"3", "format\tminers-rule-classifier\t2", "line 3: model format version 2 is not"},
            {"8", "gene\tG1\teight", "line 8: not a number: 'eight'"},
            {"13", "rule\t5\t0\t1.000\tG1 in (-inf, 9]",
                "line 13: condition 'G1 in (-inf, 9]': bounds are not"},
            {"13", "rule\t5\t0\t1.000\tG7 in (-inf, 8]",
                "line 13: condition 'G7 in (-inf, 8]': gene 'G7' has no"},
            {"13", "rule\t5\t0\t1.000\tG1 <= 8", "line 13: condition 'G1 <= 8' is not"},
            {"16", "rules\tsick\t3", "line 21: expected a line 'rule', found 'end'"},
            {"21", "", "line 21: the model ends early, expected a line 'end'"},
            {"21", "end\nend", "line 22: a line after 'end'"},
        };
        for (String[] c : cases) {
            List<String> lines = new ArrayList<>(good);
            int at = Integer.parseInt(c[0]) - 1;
            if (c[1].isEmpty()) {
                lines.remove(at);
            } else {
                lines.set(at, c[1]);
            }
            Path damaged = Paths.get("damaged.model");
            Files.write(damaged, lines, StandardCharsets.UTF_8);
            try {
                RuleClassifier.load(damaged);
                throw new AssertionError("loaded with line " + c[0] + " as '" + c[1] + "'");
            } catch (IOException e) {
                assertEquals(c[0], "damaged.model: " + c[2],
                        e.getMessage().substring(0, ("damaged.model: " + c[2]).length()));
            }
        }
    }
}
