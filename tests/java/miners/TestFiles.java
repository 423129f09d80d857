package miners;

import static org.junit.Assume.assumeTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/** Where the tests find their inputs; set by the build on the JVM's command line. */
public final class TestFiles {
    private TestFiles() {
    }

    /** A file of the hand-worked fixtures, for instance fixture("quorant/seeding/data.txt"). */
    public static Path fixture(String relative) {
        return Paths.get(System.getProperty("miners.test.fixtures"), relative);
    }

    /** A file of the real data sets; the calling test is skipped when they are absent. */
    public static Path data(String relative) {
        Path path = Paths.get(System.getProperty("miners.test.data"), relative);
        assumeTrue("no real data at " + path, Files.exists(path));
        return path;
    }

    /** A file of the source tree, for instance source("README.md"). */
    public static Path source(String relative) {
        return Paths.get(System.getProperty("miners.test.source"), relative);
    }
}
