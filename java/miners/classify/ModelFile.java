package miners.classify;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import miners.ItemTable;

/**
 * The model as text a person reads, tab-separated, lines starting with '#' are comments:
 * <pre>
 * format  miners-rule-classifier  1
 * class   NAME  TRAINING SAMPLES            one line per class
 * gene    NAME  CUT  [CUT ...]              one line per gene used
 * rules   CLASS  COUNT                      then COUNT lines, in the order they are tried:
 * rule    SUPPORT  EXCEPTIONS  CONFIDENCE  CONDITION  [CONDITION ...]
 * end
 * </pre>
 * A condition is a gene's interval between adjacent cut points, as the items of an items
 * table read: {@code G in (a, b]}, with {@code -inf} and {@code inf} for no bound. The rules
 * are numbered from 1 in file order through all classes; a comment line above each rule reads
 * it with its conditions and-joined ({@code # rule N: ...}), which no reader needs.
 */
final class ModelFile {
    static final String FORMAT = "miners-rule-classifier";
    static final int VERSION = 1;
    private static final Pattern CONDITION = Pattern.compile("(.+) in \\((\\S+), (\\S+)[])]");

    private final NumberedLines lines;

    private ModelFile(NumberedLines lines) {
        this.lines = lines;
    }

    /**
     * Writes the model's text beside the file and moves it over, leaving no half model. A
     * symbolic link stays and its target is replaced; a device, pipe or folder is refused.
     */
    static void write(String text, Path file) throws IOException {
        Path target = Files.exists(file) ? file.toRealPath() : file;
        if (Files.exists(target) && !Files.isRegularFile(target)) {
            throw new IOException(file + ": cannot write the model (not a regular file)");
        }
        Path partial = target.resolveSibling(target.getFileName() + ".partial");
        try {
            try (Writer writer = Files.newBufferedWriter(partial, StandardCharsets.UTF_8)) {
                writer.write(text);
            }
            Files.move(partial, target, StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            Files.deleteIfExists(partial);
            throw new IOException(file + ": cannot write the model ("
                    + writeFailure(e, partial.toAbsolutePath().getParent()) + ")", e);
        }
    }

    private static String writeFailure(IOException e, Path folder) {
        if (e instanceof NoSuchFileException && !Files.isDirectory(folder)) {
            return "its folder does not exist";
        }
        if (e instanceof AccessDeniedException) {
            return "permission denied";
        }
        return e instanceof FileSystemException && ((FileSystemException) e).getReason() != null
                ? ((FileSystemException) e).getReason() : e.getMessage();
    }

    static RuleClassifier read(Path file) throws IOException {
        String text;
        try {
            text = Files.readString(NumberedLines.readable(file), StandardCharsets.UTF_8);
        } catch (java.nio.charset.MalformedInputException e) {
            throw new IOException(file + ": not a rule classifier model (not UTF-8 text)");
        }
        return parse(text, file.toString());
    }

    /** The model of a model file's text; messages name the text as {@code name}. */
    static RuleClassifier parse(String text, String name) throws IOException {
        try (NumberedLines lines = new NumberedLines(name,
                new ByteArrayInputStream(text.getBytes(StandardCharsets.UTF_8)))) {
            return new ModelFile(lines).model(text);
        }
    }

    private RuleClassifier model(String text) throws IOException {
        String[] format = next();
        if (format == null || !format[0].equals("format") || format.length != 3
                || !format[1].equals(FORMAT)) {
            throw problem("not a rule classifier model (expected 'format<TAB>" + FORMAT
                    + "<TAB>" + VERSION + "')");
        }
        if (!format[2].equals(Integer.toString(VERSION))) {
            throw problem("model format version " + format[2] + " is not one this build reads ("
                    + VERSION + ")");
        }
        Map<String, Integer> classSizes = new LinkedHashMap<>();
        Map<String, double[]> genes = new LinkedHashMap<>();
        String[] fields = next();
        for (; fields != null && fields[0].equals("class"); fields = next()) {
            expectFields(fields, 3, 3);
            if (classSizes.put(fields[1], count(fields[2], 1)) != null) {
                throw problem("class '" + fields[1] + "' given twice");
            }
        }
        for (; fields != null && fields[0].equals("gene"); fields = next()) {
            expectFields(fields, 3, Integer.MAX_VALUE);
            if (genes.put(fields[1], cutPoints(fields)) != null) {
                throw problem("gene '" + fields[1] + "' given twice");
            }
        }
        // Training on genes that do not tell the classes apart writes a model without genes
        // or rules; it predicts the most frequent training class.
        if (classSizes.size() < 2) {
            throw problem("a model needs two classes or more");
        }
        String[] classNames = classSizes.keySet().toArray(new String[0]);
        Discretisation cuts = Discretisation.of(genes.keySet().toArray(new String[0]),
                genes.values().toArray(new double[0][]));
        Map<String, Integer> geneNumbers = new HashMap<>();
        for (String gene : genes.keySet()) {
            geneNumbers.put(gene, geneNumbers.size());
        }
        List<Rule> rules = new ArrayList<>();
        for (int c = 0; c < classNames.length; c++) {
            fields = expectLine(fields, "rules");
            expectFields(fields, 3, 3);
            if (!fields[1].equals(classNames[c])) {
                throw problem("expected the rules of class '" + classNames[c] + "'");
            }
            int ruleCount = count(fields[2], 0);
            for (int r = 0; r < ruleCount; r++) {
                rules.add(rule(expectLine(next(), "rule"), c, cuts, geneNumbers));
            }
            fields = next();
        }
        expectLine(fields, "end");
        if (next() != null) {
            throw problem("a line after 'end'");
        }
        return new RuleClassifier(cuts, classNames,
                classSizes.values().stream().mapToInt(Integer::intValue).toArray(), rules, text);
    }

    private Rule rule(String[] fields, int classIndex, Discretisation cuts,
            Map<String, Integer> geneNumbers) throws IOException {
        expectFields(fields, 5, Integer.MAX_VALUE);
        int[] items = new int[fields.length - 4];
        for (int i = 4; i < fields.length; i++) {
            items[i - 4] = item(fields[i], cuts, geneNumbers);
        }
        Arrays.sort(items);
        return new Rule(classIndex, items, count(fields[1], 0), count(fields[2], 0));
    }

    /** The item of a condition: its gene must be listed and its bounds adjacent cuts. */
    private int item(String condition, Discretisation cuts, Map<String, Integer> geneNumbers)
            throws IOException {
        Matcher m = CONDITION.matcher(condition);
        if (!m.matches()) {
            throw problem("condition '" + condition + "' is not 'GENE in (LOW, HIGH]'");
        }
        Integer gene = geneNumbers.get(m.group(1));
        if (gene == null) {
            throw problem("condition '" + condition + "': gene '" + m.group(1)
                    + "' has no gene line");
        }
        double low = m.group(2).equals("-inf") ? Double.NEGATIVE_INFINITY : number(m.group(2));
        double high = m.group(3).equals("inf") ? Double.POSITIVE_INFINITY : number(m.group(3));
        for (int interval = 0; interval <= cuts.cuts(gene).length; interval++) {
            ItemTable.Item item = cuts.item(cuts.itemOf(gene, interval));
            // A rule shows a cut to 15 significant digits, the gene line in full.
            if ((item.low() == low && item.high() == high) || item.toString().equals(condition)) {
                return item.id();
            }
        }
        throw problem("condition '" + condition + "': bounds are not adjacent cut points of '"
                + m.group(1) + "'");
    }

    private double[] cutPoints(String[] fields) throws IOException {
        double[] cuts = new double[fields.length - 2];
        for (int i = 0; i < cuts.length; i++) {
            cuts[i] = number(fields[i + 2]);
            if (i > 0 && !(cuts[i] > cuts[i - 1])) {
                throw problem("cut points of gene '" + fields[1] + "' are not ascending");
            }
        }
        return cuts;
    }

    /** The next line that is not empty and no comment, split at tabs; null at the end. */
    private String[] next() throws IOException {
        String line = lines.next(text -> text.isEmpty() || text.startsWith("#"));
        return line == null ? null : line.split("\t", -1);
    }

    private String[] expectLine(String[] fields, String kind) throws IOException {
        if (fields == null) {
            throw problem("the model ends early, expected a line '" + kind + "'");
        }
        if (!fields[0].equals(kind)) {
            throw problem("expected a line '" + kind + "', found '" + fields[0] + "'");
        }
        return fields;
    }

    private void expectFields(String[] fields, int least, int most) throws IOException {
        if (fields.length < least || fields.length > most) {
            throw problem("'" + fields[0] + "' line with " + fields.length + " fields");
        }
    }

    private double number(String text) throws IOException {
        try {
            double value = Double.parseDouble(text);
            if (Double.isFinite(value)) {
                return value;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw problem("not a number: '" + text + "'");
    }

    private int count(String text, int least) throws IOException {
        try {
            int value = Integer.parseInt(text);
            if (value >= least) {
                return value;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw problem("not a count: '" + text + "'");
    }

    private IOException problem(String what) {
        return lines.problem(what);
    }
}
