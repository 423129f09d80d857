package miners;

import java.util.Collections;
import java.util.List;

/** What one rule mining call found: its rule groups, its status block and its log. */
public final class RuleMiningResult {
    private final List<RuleGroup> ruleGroups;
    private final StatusBlock status;
    private final String log;

    RuleMiningResult(List<RuleGroup> ruleGroups, StatusBlock status, String log) {
        this.ruleGroups = Collections.unmodifiableList(ruleGroups);
        this.status = status;
        this.log = log;
    }

    /**
     * @return the rule groups in the order of their numbers; a run without search has the one
     *     rule of all frequent items here, which its status block does not count
     */
    public List<RuleGroup> ruleGroups() {
        return ruleGroups;
    }

    /** @return the call's status block: which groups stand in which top-k slot */
    public StatusBlock status() {
        return status;
    }

    /** @return the lines the library printed during the call (parameters, progress, run time) */
    public String log() {
        return log;
    }

    @Override
    public String toString() {
        return ruleGroups.size() + " rule groups" + ruleGroups.stream()
                                                          .min(RuleGroup.BEST_FIRST)
                                                          .map(best -> ", the best: " + best)
                                                          .orElse("");
    }
}
