package miners.classify;

import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * The class predicted for one sample, the per-class scores at the level that decided, and
 * the rules of that level that the sample satisfies (the deciding rule first).
 */
public final class Prediction {
    static final String FALLBACK = "no rule decided: fallback to the most frequent training class";

    private final String predictedClass;
    private final String[] classNames;
    private final double[] scores;
    private final int level;
    private final List<FiredRule> firedRules;

    Prediction(String predictedClass, String[] classNames, double[] scores, int level,
            List<FiredRule> firedRules) {
        this.predictedClass = predictedClass;
        this.classNames = classNames;
        this.scores = scores;
        this.level = level;
        this.firedRules = firedRules;
    }

    /** @return the class predicted */
    public String predictedClass() {
        return predictedClass;
    }

    /**
     * @param className a class of the training data
     * @return its score at the deciding level: the share of its rule weight that fired
     * @throws IllegalArgumentException when there is no such class
     */
    public double score(String className) {
        for (int c = 0; c < classNames.length; c++) {
            if (classNames[c].equals(className)) {
                return scores[c];
            }
        }
        throw new IllegalArgumentException("no class '" + className + "'");
    }

    /** @return every class with its score at the deciding level (all 0 after the fallback) */
    public Map<String, Double> scores() {
        Map<String, Double> byClass = new LinkedHashMap<>();
        for (int c = 0; c < classNames.length; c++) {
            byClass.put(classNames[c], scores[c]);
        }
        return byClass;
    }

    /** @return the level that decided, or 0 when no level did and the fallback chose the class */
    public int level() {
        return level;
    }

    /** @return whether the fallback chose the class */
    public boolean isFallback() {
        return level == 0;
    }

    /** @return the rules that fired at the deciding level, the deciding one first */
    public List<FiredRule> firedRules() {
        return firedRules;
    }

    /** @return the rule that decided, as text with gene names; the fallback says so */
    public String decidingRule() {
        if (isFallback()) {
            return FALLBACK;
        }
        return firedRules.get(0).toString();
    }

    /** A short rule of a group that holds in the sample. */
    public static final class FiredRule {
        private final String className;
        private final List<String> conditions;
        private final LevelledGroup group;

        FiredRule(String className, List<String> conditions, LevelledGroup group) {
            this.className = className;
            this.conditions = conditions;
            this.group = group;
        }

        /** @return the class the rule's group stands for */
        public String className() {
            return className;
        }

        /** @return the rule's items as gene and interval, for instance "CD33 in (317, 1290]" */
        public List<String> conditions() {
            return conditions;
        }

        /** @return the confidence of the rule's group */
        public double confidence() {
            return group.confidence;
        }

        /** @return the support of the rule's group */
        public int support() {
            return group.support;
        }

        /** @return the level of the rule's group */
        public int level() {
            return group.level;
        }

        @Override
        public String toString() {
            return String.join(" and ", conditions) + " => " + className
                    + String.format(Locale.ROOT, " (confidence %.3f, support %d, level %d)",
                            group.confidence, group.support, group.level);
        }
    }
}
