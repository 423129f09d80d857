package miners;

import static org.hamcrest.CoreMatchers.containsString;
import static org.hamcrest.MatcherAssert.assertThat;
import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.fail;

import java.io.File;
import java.nio.file.Files;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class NativeLibrariesTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    // The build's JVM has no library path holding the libraries: they come from the jar,
    // unpacked under the folder the property names, which is left empty after loading.
    @Test
    public void loadsFromTheJarAndLeavesNoCopyBehind() throws Exception {
        File unpack = folder.newFolder("unpack");
        System.setProperty(NativeLibraries.UNPACK_DIR_PROPERTY, unpack.getPath());
        NativeLibraries.load("quorant");
        NativeLibraries.load("belmise");
        assertNull(NativeOutcome.ruleGroupsError());
        assertNull(NativeOutcome.regClusterError());
        assertArrayEquals(new String[0], unpack.list());
    }

    @Test
    public void failureNamesEveryPlaceTried() throws Exception {
        File directory = folder.newFolder("libs");
        Files.write(directory.toPath().resolve(System.mapLibraryName("absent")), new byte[] {1});
        System.setProperty(NativeLibraries.LIBRARY_DIR_PROPERTY, directory.getPath());
        try {
            NativeLibraries.load("absent");
            fail("loaded a library that does not exist");
        } catch (UnsatisfiedLinkError e) {
            assertThat(e.getMessage(), containsString("java.library.path ("));
            assertThat(e.getMessage(), containsString("-Dminers.library.dir=" + directory));
            assertThat(
                    e.getMessage(), containsString("the jar: no native/linux-x86_64/libabsent.so"));
        } finally {
            System.clearProperty(NativeLibraries.LIBRARY_DIR_PROPERTY);
        }
    }
}
