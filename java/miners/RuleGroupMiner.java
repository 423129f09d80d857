package miners;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.Duration;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Collectors;

/**
 * The rule group miner with its options: for every row of one class, the k best covering
 * rule groups. An immutable value: each option method returns a new miner, checked as it is
 * made, so one miner can serve many calls and threads.
 *
 * <pre>
 * RuleMiningResult result = RuleGroupMiner.forClass(1).support(32).topK(10).mine(dataFile);
 * </pre>
 *
 * <p>pTrans, nTrans and numItems come from the data, which is checked before the library is
 * called. A call prints nothing: the library's lines are in the result's log. Calls from
 * several threads wait their turn; calls from several processes keep their files apart. Where
 * the output goes: the rule file is by default a fresh temporary file per call, removed
 * afterwards; {@link #ruleFile} keeps it where you choose (appended to unless
 * {@link #freshRuleFile} is set). Each call's status block is in its result, and in the
 * working directory's "status.tmp" only when {@link #keepStatusFile} asks for it.
 *
 * <p>A call stops when its thread is interrupted or its {@link #timeout} runs out, and then
 * throws {@link MiningCancelledException}; nothing is then appended to the rule file or
 * "status.tmp" (a rule file that {@link #freshRuleFile} emptied stays empty). {@link #progress}
 * hears how far a call has come.
 */
public final class RuleGroupMiner {
    /**
     * The largest k: the library holds k rule groups for every target row, and a classifier
     * uses the first few levels.
     */
    public static final int MAX_K = 1000;

    private static final CallSetup QUORANT_CALLS = CallSetup.of("quorant", "rules.txt", NativeCalls.RULE_GROUPS_MONITORS);
    private static final Path STATUS_FILE = Paths.get("status.tmp");

    private final int classLabel;
    private final int support;
    private final int topK;
    private final boolean keepStatusFile;
    private final CallSetup calls;

    private RuleGroupMiner(
            int classLabel, int support, int topK, boolean keepStatusFile, CallSetup calls) {
        this.classLabel = classLabel;
        this.support = support;
        this.topK = topK;
        this.keepStatusFile = keepStatusFile;
        this.calls = calls;
    }

    /**
     * @param classLabel the target class: its rows get top-k lists, the others are negative
     * @return a miner for that class, with k = 10 and no support yet (see {@link #support})
     */
    public static RuleGroupMiner forClass(int classLabel) {
        return new RuleGroupMiner(classLabel, 0, 10, false, QUORANT_CALLS);
    }

    /**
     * @param rows the minimum support: the number of target rows an item, and a rule group,
     *     must be held by; at most the number of rows of the class (checked by {@link #mine})
     * @return a miner with this support
     * @throws IllegalArgumentException when rows is below 1
     */
    public RuleGroupMiner support(int rows) {
        return new RuleGroupMiner(classLabel, Arguments.atLeast(rows, 1, "support"), topK,
                keepStatusFile, calls);
    }

    /**
     * @param k the number of rule groups kept for each target row (kValue), 1 .. {@value #MAX_K}
     * @return a miner with this k
     * @throws IllegalArgumentException when k is outside 1 .. {@value #MAX_K}
     */
    public RuleGroupMiner topK(int k) {
        if (k < 1 || k > MAX_K) {
            throw new IllegalArgumentException("k must lie in 1 .. " + MAX_K + ": " + k);
        }
        return new RuleGroupMiner(classLabel, support, k, keepStatusFile, calls);
    }

    /**
     * @param file the rule file each call appends its rule groups to, kept after the call
     * @return a miner writing there
     * @throws IllegalArgumentException when file is null
     */
    public RuleGroupMiner ruleFile(Path file) {
        return new RuleGroupMiner(classLabel, support, topK, keepStatusFile,
                calls.outputFile(Arguments.given(file, "ruleFile")));
    }

    /**
     * @param fresh whether the rule file named by {@link #ruleFile} is emptied before each call
     * @return a miner with this choice
     */
    public RuleGroupMiner freshRuleFile(boolean fresh) {
        return new RuleGroupMiner(
                classLabel, support, topK, keepStatusFile, calls.freshOutput(fresh));
    }

    /**
     * @param keep whether each call's status block is appended to "status.tmp" in the working
     *     directory, as the host class does
     * @return a miner with this choice
     */
    public RuleGroupMiner keepStatusFile(boolean keep) {
        return new RuleGroupMiner(classLabel, support, topK, keep, calls);
    }

    /**
     * @param out where each call's log is echoed once the call returns; null (the default)
     *     echoes nothing
     * @return a miner with this choice
     */
    public RuleGroupMiner echoLog(PrintStream out) {
        return new RuleGroupMiner(
                classLabel, support, topK, keepStatusFile, calls.echo(out));
    }

    /**
     * @param limit the longest each call's search may run (its wait for an earlier call of
     *     the library not counted); when it runs out the call stops and throws
     *     {@link MiningCancelledException}. Null, the default, sets no limit.
     * @return a miner with this limit
     * @throws IllegalArgumentException when limit is zero or negative
     */
    public RuleGroupMiner timeout(Duration limit) {
        return new RuleGroupMiner(
                classLabel, support, topK, keepStatusFile, calls.timeout(limit));
    }

    /**
     * @param listener hears each call's progress: target rows the search starts from done of
     *     their total, and rule groups found; null, the default, hears nothing
     * @return a miner with this listener
     */
    public RuleGroupMiner progress(ProgressListener listener) {
        return new RuleGroupMiner(
                classLabel, support, topK, keepStatusFile, calls.progress(listener));
    }

    /** @return the target class */
    public int classLabel() {
        return classLabel;
    }

    /** @return the minimum support, 0 while none was given */
    public int support() {
        return support;
    }

    /** @return the number of rule groups kept per target row */
    public int topK() {
        return topK;
    }

    /**
     * Mines a transaction file.
     *
     * @param dataFile a transaction file, as {@link TransactionTable#read} reads it
     * @return the call's rule groups, status block and log
     * @throws IllegalArgumentException when no support was given, the class is not in the data
     *     or the support is above its number of rows
     * @throws MalformedFileException when the file is not a transaction file
     * @throws MiningCancelledException when the calling thread is interrupted or the time
     *     limit runs out before the call completes
     * @throws MiningException when the library rejects the call (the message is its error line)
     * @throws IOException when a file cannot be read or written
     */
    public RuleMiningResult mine(Path dataFile) throws IOException {
        Arguments.given(dataFile, "dataFile");
        return mine(dataFile, TransactionTable.read(dataFile), dataFile.toString());
    }

    /**
     * Mines a table, written to a temporary data file for the call.
     *
     * @param table the rows
     * @return the call's rule groups, status block and log
     * @throws IllegalArgumentException when no support was given, the class is not in the table
     *     or the support is above its number of rows
     * @throws MiningCancelledException when the calling thread is interrupted or the time
     *     limit runs out before the call completes
     * @throws MiningException when the library rejects the call (the message is its error line)
     * @throws IOException when a file cannot be written or read
     */
    public RuleMiningResult mine(TransactionTable table) throws IOException {
        Arguments.given(table, "table");
        Path dataFile = Files.createTempFile("miners-transactions", ".txt");
        try {
            table.write(dataFile);
            return mine(dataFile, table, "the table");
        } finally {
            Files.deleteIfExists(dataFile);
        }
    }

    @Override
    public String toString() {
        return "rule groups of class " + classLabel + ", support " + support + ", k " + topK;
    }

    private RuleMiningResult mine(Path dataFile, TransactionTable table, String source)
            throws IOException {
        checkAgainst(table, source);
        return calls.run((folder, rules, watch) -> call(dataFile, table, rules, folder, watch));
    }

    private void checkAgainst(TransactionTable table, String source) {
        int rowsOfClass = table.countOfClass(classLabel);
        if (rowsOfClass == 0) {
            String classes = Arrays.stream(table.classLabels())
                                     .mapToObj(Integer::toString)
                                     .collect(Collectors.joining(", "));
            throw new IllegalArgumentException("class " + classLabel + " is not in " + source
                    + "; its classes are " + (classes.isEmpty() ? "none" : classes));
        }
        if (support < 1 || support > rowsOfClass) {
            throw new IllegalArgumentException("support " + support + " is outside 1 .. "
                    + rowsOfClass + ", the rows of class " + classLabel + " in " + source
                    + (support == 0 ? " (none was given)" : ""));
        }
    }

    private RuleMiningResult call(Path dataFile, TransactionTable table, Path rules,
            CallFolder folder, CallWatch watch) throws IOException {
        AppendedText ruleText = new AppendedText(rules);
        boolean ran = watch.run(monitor -> NativeCalls.constructTopKRules(dataFile.toString(),
                classLabel, support, table.countOfClass(classLabel),
                table.countOutsideClass(classLabel), table.numItems(), topK, rules.toString(),
                folder.file("status.tmp").toString(), folder.logFile().toString(), monitor));
        String log = calls.log(folder, ran, watch);
        String status = folder.text("status.tmp");
        List<StatusBlock> blocks =
                OutputFiles.parseStatusBlocks(OutputFiles.lines(status), STATUS_FILE, 1);
        if (blocks.size() != 1) {
            throw new MalformedFileException(
                    STATUS_FILE, 0, blocks.size() + " blocks written by one call; expected 1");
        }
        if (keepStatusFile) {
            CallFolder.appendLocked(STATUS_FILE, status);
        }
        List<RuleGroup> groups =
                OutputFiles.parseRuleGroups(OutputFiles.lines(ruleText.added()), rules, 1);
        return new RuleMiningResult(groups, blocks.get(0), log);
    }
}
