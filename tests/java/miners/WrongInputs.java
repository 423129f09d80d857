package miners;

import static org.hamcrest.CoreMatchers.containsString;
import static org.hamcrest.MatcherAssert.assertThat;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;

import org.junit.rules.TemporaryFolder;

/** A table of calls that must fail: each row the call, the exception class, a message part. */
public final class WrongInputs {
    private WrongInputs() {
    }

    /** A call that should fail. */
    public interface Call {
        Object run() throws Exception;
    }

    /** A call that reads an input file. */
    public interface FileCall {
        Object run(Path file) throws Exception;
    }

    /**
     * Checks that a call reading an input file refuses, naming the problem, the files no input
     * reader takes: a missing file, an empty file, a file without the "@data" line that ends
     * the header.
     */
    public static void checkUnreadableFiles(FileCall read, TemporaryFolder folder)
            throws IOException {
        Path empty = folder.newFile().toPath();
        Path headless = Files.write(folder.newFile().toPath(),
                "gene,c1,c2\nX,1.5,2\n".getBytes(StandardCharsets.US_ASCII));
        Object[][] cases = {
                {(Call) () -> read.run(Paths.get("/no/such")), NoSuchFileException.class,
                        "/no/such"},
                {(Call) () -> read.run(empty), MalformedFileException.class, "the file is empty"},
                {(Call) () -> read.run(headless), MalformedFileException.class,
                        "no line starts with \"@data\""},
        };
        check(cases);
    }

    /** Each row: a {@link Call}, the exception class it raises, a text its message holds. */
    public static void check(Object[][] cases) {
        for (Object[] c : cases) {
            Object result;
            try {
                result = ((Call) c[0]).run();
            } catch (Exception e) {
                assertEquals(c[2] + ": " + e, c[1], e.getClass());
                assertThat(e.getMessage(), containsString(c[2].toString()));
                continue;
            }
            fail("returned " + result + "; expected " + ((Class<?>) c[1]).getSimpleName() + ": "
                    + c[2]);
        }
    }
}
