package miners;

import java.util.List;

/** What one rule mining call found: its rule groups, its status block and its log. */
public final class RuleMiningResult extends CallResult<RuleGroup> {
    private final StatusBlock status;

    RuleMiningResult(List<RuleGroup> ruleGroups, StatusBlock status, String log) {
        super(ruleGroups, log);
        this.status = status;
    }

    /**
     * @return the rule groups in the order of their numbers; a run without search has the one
     *     rule of all frequent items here, which its status block does not count
     */
    public List<RuleGroup> ruleGroups() {
        return found();
    }

    /** @return the call's status block: which groups stand in which top-k slot */
    public StatusBlock status() {
        return status;
    }

    @Override
    public String toString() {
        return found().size() + " rule groups" + found().stream()
                                                       .min(RuleGroup.BEST_FIRST)
                                                       .map(best -> ", the best: " + best)
                                                       .orElse("");
    }
}
