package miners;

import java.util.Collections;
import java.util.List;

/** What one rule mining call wrote: its rule groups and its status block. */
public final class RuleMiningResult {
    private final List<RuleGroup> ruleGroups;
    private final StatusBlock status;
    private final int[] rowsHoldingEveryFrequentItem;

    RuleMiningResult(
            List<RuleGroup> ruleGroups, StatusBlock status, int[] rowsHoldingEveryFrequentItem) {
        this.ruleGroups = Collections.unmodifiableList(ruleGroups);
        this.status = status;
        this.rowsHoldingEveryFrequentItem = rowsHoldingEveryFrequentItem.clone();
    }

    /**
     * The rule groups in the order of their numbers; a run without search has the one rule
     * of all frequent items here, which its status block does not count.
     */
    public List<RuleGroup> ruleGroups() {
        return ruleGroups;
    }

    public StatusBlock status() {
        return status;
    }

    /** The data rows, of either class, that hold every frequent item. */
    public int[] rowsHoldingEveryFrequentItem() {
        return rowsHoldingEveryFrequentItem.clone();
    }
}
