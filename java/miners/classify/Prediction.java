package miners.classify;

import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The class predicted for one sample, the per-class scores that decided, and the winning
 * class's rules that the sample satisfies (the strongest first).
 */
public final class Prediction {
    static final String FALLBACK = "no rule decided: fallback to the most frequent training class";
    static final String PARTIAL = "no rule holds; one condition short: ";

    /** What decided the class. */
    public enum Decision {
        /** Rules that hold in the sample. */
        RULES,
        /** Rules that miss one condition, when no rule held. */
        PARTIAL,
        /** The most frequent training class, when neither did. */
        FALLBACK,
        /**
         * Nothing: the sample has a value for none of the model's genes, or for fewer than
         * the prediction asked for; the class is "?".
         */
        NONE
    }

    /** The class of a sample that could not be predicted. */
    public static final String UNPREDICTED = "?";

    private final String predictedClass;
    private final String[] classNames;
    private final double[] scores;
    private final Decision decision;
    private final List<FiredRule> firedRules;
    private final int missingGenes;
    private final int modelGenes;
    /** The least model genes a sample needs a value for; 0 unless the decision is NONE. */
    private final int leastGenes;

    Prediction(String predictedClass, String[] classNames, double[] scores, Decision decision,
            List<FiredRule> firedRules, int missingGenes, int modelGenes, int leastGenes) {
        this.predictedClass = predictedClass;
        this.classNames = classNames;
        this.scores = scores;
        this.decision = decision;
        this.firedRules = List.copyOf(firedRules);
        this.missingGenes = missingGenes;
        this.modelGenes = modelGenes;
        this.leastGenes = leastGenes;
    }

    /** @return the class predicted */
    public String predictedClass() {
        return predictedClass;
    }

    /**
     * @param className a class of the training data
     * @return its score: the share of its rule weight that fired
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

    /** @return every class with its score (all 0 after the fallback) */
    public Map<String, Double> scores() {
        Map<String, Double> byClass = new LinkedHashMap<>();
        for (int c = 0; c < classNames.length; c++) {
            byClass.put(classNames[c], scores[c]);
        }
        return byClass;
    }

    /** @return what decided the class */
    public Decision decision() {
        return decision;
    }

    /**
     * A sample with values for fewer of the model's genes than leastGenes: class "?", every
     * score 0.
     */
    static Prediction none(String[] classNames, int modelGenes, int missingGenes,
            int leastGenes) {
        return new Prediction(UNPREDICTED, classNames.clone(), new double[classNames.length],
                Decision.NONE, List.of(), missingGenes, modelGenes, leastGenes);
    }

    /** @return whether the fallback chose the class */
    public boolean isFallback() {
        return decision == Decision.FALLBACK;
    }

    /** @return the number of model genes the sample had no value for */
    public int missingGenes() {
        return missingGenes;
    }

    /** @return the number of genes the model uses */
    public int modelGenes() {
        return modelGenes;
    }

    /** @return the least model genes a sample needs a value for; 0 unless the decision is NONE */
    public int leastGenes() {
        return leastGenes;
    }

    /** @return the winning class's rules that decided, in the order they are tried */
    public List<FiredRule> firedRules() {
        return firedRules;
    }

    /** @return the rule that decided, as text with gene names; the fallback says so */
    public String decidingRule() {
        switch (decision) {
            case RULES: return firedRules.get(0).toString();
            case PARTIAL: return PARTIAL + firedRules.get(0);
            case NONE: return "no prediction: a value for "
                    + (missingGenes == modelGenes ? "none" : modelGenes - missingGenes)
                    + " of the model's " + modelGenes + " genes"
                    + (missingGenes == modelGenes ? "" : ", fewer than " + leastGenes);
            default: return FALLBACK;
        }
    }

    /**
     * @return the numbers, as the model file numbers its rules, of the winning class's rules
     *     that hold in the sample, comma-separated in the order they are tried; "-" when none
     *     holds
     */
    public String firedRuleNumbers() {
        if (decision != Decision.RULES) {
            return "-";
        }
        StringBuilder numbers = new StringBuilder();
        for (FiredRule fired : firedRules) {
            numbers.append(numbers.length() == 0 ? "" : ",").append(fired.number);
        }
        return numbers.toString();
    }

    @Override
    public String toString() {
        return predictedClass + ": " + decidingRule();
    }

    /** A rule of the winning class that holds in the sample (or misses one condition). */
    public static final class FiredRule {
        private final Rule rule;
        private final String text;
        private final int number;

        FiredRule(Rule rule, String text, int number) {
            this.rule = rule;
            this.text = text;
            this.number = number;
        }

        /** @return the rule */
        public Rule rule() {
            return rule;
        }

        /** @return the rule's number in the model file: the rules are numbered from 1 */
        public int number() {
            return number;
        }

        @Override
        public String toString() {
            return text;
        }
    }
}
