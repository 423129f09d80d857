package miners.classify;

import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import miners.RuleGroup;
import miners.RuleGroupMiner;
import miners.TransactionTable;

/** One call of the rule group miner for one class: the items of its groups. */
final class RuleMining {
    private RuleMining() {
    }

    /** The items of the rule groups of class {@code classIndex} against all others. */
    static List<int[]> mine(TransactionTable table, int classIndex, int support, int kValue)
            throws IOException {
        List<int[]> groups = new ArrayList<>();
        for (RuleGroup group : RuleGroupMiner.forClass(classIndex).support(support).topK(kValue)
                .mine(table).ruleGroups()) {
            groups.add(group.items());
        }
        return groups;
    }
}
