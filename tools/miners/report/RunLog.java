package miners.report;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import miners.RegClusterResult;

/**
 * The standard output of the reg-cluster run that wrote a result file: the matrix's shape and
 * the parameters it echoes, and the number of clusters it reports at the end.
 */
public final class RunLog {
    private static final Pattern SETTING = Pattern.compile(
            "^(datafile|#gene|#condition|regthreshold|MinGene|MinC|epsilon): (\\S.*?)\\s*$",
            Pattern.MULTILINE);
    private static final Pattern COUNT = Pattern.compile(
            "^number of discovered clusters: ([0-9]+)\\.", Pattern.MULTILINE);

    public final Path file;
    public final String dataFile;
    public final int genes;
    public final int conditions;
    public final MiningParameters parameters;
    /** The clusters the run reports having found; -1 when the log ends before saying. */
    public final int clusterCount;

    private RunLog(Path file, Map<String, String> settings, int clusterCount)
            throws IOException {
        this.file = file;
        this.dataFile = settings.get("datafile");
        this.genes = integer(settings, "#gene");
        this.conditions = integer(settings, "#condition");
        this.parameters = new MiningParameters(number(settings, "regthreshold"),
                integer(settings, "MinGene"), integer(settings, "MinC"),
                number(settings, "epsilon"), "read from " + file.getFileName(), 0.005);
        this.clusterCount = clusterCount;
    }

    /** Reads the log; a log without the run's settings is refused, naming what it lacks. */
    public static RunLog read(Path file) throws IOException {
        String text = Files.readString(file, StandardCharsets.ISO_8859_1);
        Map<String, String> settings = new HashMap<>();
        Matcher setting = SETTING.matcher(text);
        while (setting.find()) {
            settings.putIfAbsent(setting.group(1), setting.group(2));
        }
        Matcher count = COUNT.matcher(text);
        try {
            return new RunLog(file, settings, count.find() ? Integer.parseInt(count.group(1)) : -1);
        } catch (IllegalArgumentException e) {
            throw new IOException(file + ": " + e.getMessage()
                    + "; expected the standard output of the run that wrote the result file");
        }
    }

    /** Whether the run stopped at the store's limit, so that its result is a first part. */
    public boolean stopped() {
        return clusterCount == RegClusterResult.CLUSTER_LIMIT;
    }

    /** The clusters the result file must hold: the run's count, one fewer after the stop. */
    public int expectedInFile() {
        return stopped() ? clusterCount - 1 : clusterCount;
    }

    private static String value(Map<String, String> settings, String key) {
        String value = settings.get(key);
        if (value == null) {
            throw new IllegalArgumentException("no line \"" + key + ": ...\"");
        }
        return value;
    }

    private static int integer(Map<String, String> settings, String key) {
        try {
            return Integer.parseInt(value(settings, key));
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException("\"" + key + ": " + settings.get(key)
                    + "\" is not a whole number");
        }
    }

    private static double number(Map<String, String> settings, String key) {
        try {
            return Double.parseDouble(value(settings, key));
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException("\"" + key + ": " + settings.get(key)
                    + "\" is not a number");
        }
    }
}
