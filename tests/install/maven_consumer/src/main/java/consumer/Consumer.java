package consumer;

import java.nio.file.Paths;
import miners.RegClusterMiner;
import miners.RegClusterResult;
import miners.RuleGroupMiner;
import miners.RuleMiningResult;

/** Mines the two sample files given and prints one line per result, nothing else. */
public class Consumer {
    public static void main(String[] args) throws Exception {
        RuleMiningResult rules =
                RuleGroupMiner.forClass(1).support(3).topK(3).mine(Paths.get(args[0]));
        System.out.println(rules);
        RegClusterResult clusters = RegClusterMiner.threshold(0.2).minGenes(3).minConditions(3)
                .epsilon(0.2).mine(Paths.get(args[1]));
        System.out.println(clusters);
        System.out.println(clusters.clusters().get(0));
    }
}
