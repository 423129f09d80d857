package miners.classify;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import miners.RuleGroup;
import miners.RuleGroupMiner;
import miners.RuleMiningResult;
import miners.StatusBlock;
import miners.TransactionTable;

/** One call of the rule group miner for one class, its groups with their levels. */
final class RuleMining {
    private RuleMining() {
    }

    /**
     * The rule groups of class {@code classIndex} against all others. A group's level is one
     * more than the best top-k slot it stands in; the one rule of a run without search
     * (every row of the class holds every frequent item) stands in no slot and gets level 1.
     */
    static List<LevelledGroup> mine(TransactionTable table, int classIndex, int support,
            int kValue) throws IOException {
        RuleMiningResult result =
                RuleGroupMiner.forClass(classIndex).support(support).topK(kValue).mine(table);
        int[] levels = levels(result.status(), result.ruleGroups().size());
        List<LevelledGroup> groups = new ArrayList<>();
        for (int g = 0; g < levels.length; g++) {
            RuleGroup group = result.ruleGroups().get(g);
            groups.add(new LevelledGroup(classIndex, group.items(), group.confidence(),
                    group.support(), levels[g]));
        }
        return groups;
    }

    private static int[] levels(StatusBlock status, int groupCount) {
        int[] levels = new int[groupCount];
        Arrays.fill(levels, 1);
        for (int slot = status.slotCount() - 1; slot >= 0; slot--) {
            for (int group : status.slot(slot)) {
                levels[group] = slot + 1;
            }
        }
        return levels;
    }
}
