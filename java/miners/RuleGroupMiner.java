package miners;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.concurrent.locks.ReentrantLock;

import classifiers.RCBTClassifier;

/**
 * Runs the rule group miner and returns what the call wrote as records. Calls from several
 * threads wait their turn. A rejected call raises a {@link MiningException} with the
 * library's error line. Where the output goes:
 * <ul>
 * <li>the rule file: by default a fresh temporary file per call, removed afterwards; with
 * {@link #ruleFile} a file of your choosing, appended to unless {@link #freshRuleFile} is set;
 * <li>"status.tmp" in the working directory: the library always appends to it; by default
 * the call's block is taken out again once read, {@link #keepStatusFile} keeps it.
 * </ul>
 */
public final class RuleGroupMiner {
    // One run state per library: a call that overlapped another would be refused.
    private static final ReentrantLock CALLS = new ReentrantLock(true);
    private static final Path STATUS_FILE = Paths.get("status.tmp");

    private Path ruleFile;
    private boolean freshRuleFile;
    private boolean keepStatusFile;

    /** Appends each call's rule groups to {@code file} and keeps it. */
    public RuleGroupMiner ruleFile(Path file) {
        this.ruleFile = file;
        return this;
    }

    /** Empties the rule file named by {@link #ruleFile} before each call. */
    public RuleGroupMiner freshRuleFile(boolean fresh) {
        this.freshRuleFile = fresh;
        return this;
    }

    /** Leaves each call's block in "status.tmp". */
    public RuleGroupMiner keepStatusFile(boolean keep) {
        this.keepStatusFile = keep;
        return this;
    }

    /**
     * Mines the top-k covering rule groups of every row of class {@code classLabel}, with
     * pTrans, nTrans and numItems taken from the data.
     */
    public RuleMiningResult mine(Path dataFile, int classLabel, int support, int kValue)
            throws IOException {
        if (!Files.isRegularFile(dataFile) || !Files.isReadable(dataFile)) {
            // Sizes that pass the library's checks, so that it reports the file in its own words.
            return mine(dataFile, classLabel, support, 0, 0, 1, kValue, new int[0]);
        }
        return mine(dataFile, TransactionTable.read(dataFile), classLabel, support, kValue);
    }

    /** Mines a table: written to a temporary data file for the call. */
    public RuleMiningResult mine(TransactionTable table, int classLabel, int support, int kValue)
            throws IOException {
        Path dataFile = Files.createTempFile("miners-transactions", ".txt");
        try {
            table.write(dataFile);
            return mine(dataFile, table, classLabel, support, kValue);
        } finally {
            Files.deleteIfExists(dataFile);
        }
    }

    private RuleMiningResult mine(Path dataFile, TransactionTable table, int classLabel,
            int support, int kValue) throws IOException {
        return mine(dataFile, classLabel, support, table.countOfClass(classLabel),
                table.countOutsideClass(classLabel), table.numItems(), kValue,
                table.rowsHoldingEveryFrequentItem(classLabel, support));
    }

    private RuleMiningResult mine(Path dataFile, int classLabel, int support, int pTrans,
            int nTrans, int numItems, int kValue, int[] everyFrequentItemRows) throws IOException {
        CALLS.lock();
        try {
            Path rules = ruleFile != null ? ruleFile : Files.createTempFile("miners-rules", ".txt");
            try {
                if (ruleFile == null || freshRuleFile) {
                    Files.deleteIfExists(rules);
                }
                return call(dataFile, classLabel, support, pTrans, nTrans, numItems, kValue, rules,
                        everyFrequentItemRows);
            } finally {
                if (ruleFile == null) {
                    Files.deleteIfExists(rules);
                }
            }
        } finally {
            CALLS.unlock();
        }
    }

    private RuleMiningResult call(Path dataFile, int classLabel, int support, int pTrans,
            int nTrans, int numItems, int kValue, Path rules, int[] everyFrequentItemRows)
            throws IOException {
        AppendedText ruleText = new AppendedText(rules);
        AppendedText statusText = new AppendedText(STATUS_FILE);
        new RCBTClassifier().constructTopKRules(dataFile.toString(), classLabel, support, pTrans,
                nTrans, numItems, kValue, rules.toString());
        String error = NativeOutcome.ruleGroupsError();
        String status = statusText.added();
        if (!keepStatusFile) {
            statusText.takeBack();
        }
        if (error != null) {
            throw new MiningException(error);
        }
        // A run always appends its status block; a refused call appends nothing.
        if (status.isEmpty()) {
            throw new MiningException("constructTopKRules: the call did not run"
                    + " (another call of the library, outside this class, was running)");
        }
        return result(ruleText.added(), status, rules, everyFrequentItemRows);
    }

    private static RuleMiningResult result(String rules, String status, Path ruleFile,
            int[] everyFrequentItemRows) throws IOException {
        List<StatusBlock> blocks =
                OutputFiles.parseStatusBlocks(OutputFiles.lines(status), STATUS_FILE, 1);
        if (blocks.size() != 1) {
            throw new IOException(STATUS_FILE + ": " + blocks.size() + " blocks added by one call");
        }
        List<RuleGroup> groups = OutputFiles.parseRuleGroups(
                OutputFiles.lines(rules), ruleFile, 1, everyFrequentItemRows);
        return new RuleMiningResult(groups, blocks.get(0), everyFrequentItemRows);
    }
}
