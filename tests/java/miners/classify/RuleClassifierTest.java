package miners.classify;

import static org.junit.Assert.assertEquals;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import org.junit.Test;

/**
 * Scoring on hand-made groups. Genes G1, G2, G3 have one cut each: items 1, 3, 5 are the
 * low intervals, 2, 4, 6 the high ones. Class a (3 samples) has level-1 groups "G1 high"
 * and "G2 high" and a level-2 group "G3 high"; class b (2 samples) has level-1 groups
 * "G1 low" and "G2 low" and a level-2 group "G3 low"; class c (5 samples) has no group.
 * Every group has confidence 1 and support equal to its class size, so each weighs 1.
 */
public class RuleClassifierTest {
    private static RuleClassifier classifier() {
        List<LevelledGroup> groups = new ArrayList<>();
        groups.add(group(0, 2, 3, 1));
        groups.add(group(0, 4, 3, 1));
        groups.add(group(0, 6, 3, 2));
        groups.add(group(1, 1, 2, 1));
        groups.add(group(1, 3, 2, 1));
        groups.add(group(1, 5, 2, 2));
        Discretisation cuts = Discretisation.of(new String[] {"G1", "G2", "G3"},
                new double[][] {{0}, {0}, {0}});
        return new RuleClassifier(cuts, new String[] {"a", "b", "c"}, new int[] {3, 2, 5}, 2,
                groups);
    }

    private static LevelledGroup group(int classIndex, int item, int support, int level) {
        return group(classIndex, support, level, new int[] {item});
    }

    private static LevelledGroup group(int classIndex, int support, int level,
            int[]... shortRules) {
        LevelledGroup group =
                new LevelledGroup(classIndex, new int[] {1, 2, 3, 4, 5, 6}, 1.0, support, level);
        group.shortRules = shortRules;
        return group;
    }

    @Test
    public void levelsDecideInOrderAndTheFallbackTakesTheLargestClass() {
        Object[][] cases = {
            // sample items, class, level, score of a, score of b, deciding rule; a tie at
            // level 1 and no group at level 2 falls back to the larger of the tied classes
            {new int[] {2, 3}, "a", 0, 0.0, 0.0, Prediction.FALLBACK},
            {new int[] {2, 4, 5}, "a", 1, 1.0, 0.0,
                "G1 in (0, inf) => a (confidence 1.000, support 3, level 1)"},
            {new int[] {1, 4, 6}, "a", 2, 1.0, 0.0,
                "G3 in (0, inf) => a (confidence 1.000, support 3, level 2)"},
            {new int[] {1, 3, 6}, "b", 1, 0.0, 1.0,
                "G1 in (-inf, 0] => b (confidence 1.000, support 2, level 1)"},
            {new int[] {2, 3, 5}, "b", 2, 0.0, 1.0,
                "G3 in (-inf, 0] => b (confidence 1.000, support 2, level 2)"},
            {new int[] {}, "c", 0, 0.0, 0.0, Prediction.FALLBACK},
        };
        RuleClassifier classifier = classifier();
        for (Object[] c : cases) {
            Prediction p = classifier.predictItems((int[]) c[0]);
            String label = java.util.Arrays.toString((int[]) c[0]);
            assertEquals(label, c[1], p.predictedClass());
            assertEquals(label, c[2], p.level());
            assertEquals(label, (double) c[3], p.score("a"), 1e-12);
            assertEquals(label, (double) c[4], p.score("b"), 1e-12);
            assertEquals(label, c[5], p.decidingRule());
        }
    }

    /** A group whose short rules hold only in part counts with that share of its weight. */
    @Test
    public void aGroupCountsTheShareOfItsShortRulesThatHold() {
        Discretisation cuts =
                Discretisation.of(new String[] {"G1", "G2"}, new double[][] {{0}, {0}});
        RuleClassifier classifier = new RuleClassifier(cuts, new String[] {"a", "b"},
                new int[] {3, 2}, 1, List.of(group(0, 3, 1, new int[] {2}, new int[] {4}),
                        group(1, 2, 1, new int[] {3})));
        Prediction p = classifier.predict(Map.of("G1", 1.0, "G2", -1.0));
        assertEquals("b", p.predictedClass());
        assertEquals(Map.of("a", 0.5, "b", 1.0), p.scores());
        assertEquals(List.of("G2 in (-inf, 0] => b (confidence 1.000, support 2, level 1)",
                "G1 in (0, inf) => a (confidence 1.000, support 3, level 1)"),
                p.firedRules().stream().map(Object::toString).collect(Collectors.toList()));
    }
}
