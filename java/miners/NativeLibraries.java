package miners;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.HashSet;
import java.util.Locale;
import java.util.Set;

/**
 * Loads the native libraries of the host classes. Tries, in order: the JVM's library path
 * ({@code java.library.path}, where an installed copy lives), the directory named by the
 * system property {@value #LIBRARY_DIR_PROPERTY}, and the copy inside the jar, unpacked to a
 * private directory under {@value #UNPACK_DIR_PROPERTY} (default {@code java.io.tmpdir}; set
 * it where /tmp is mounted noexec).
 */
public final class NativeLibraries {
    /** Directory holding libquorant.so and libbelmise.so, tried second. */
    public static final String LIBRARY_DIR_PROPERTY = "miners.library.dir";
    /** Directory under which the jar's copies are unpacked, tried third. */
    public static final String UNPACK_DIR_PROPERTY = "miners.unpack.dir";

    private static final Set<String> loaded = new HashSet<>();

    private NativeLibraries() {
    }

    /**
     * Loads a library once per class loader.
     *
     * @param name the library's name, for instance "quorant"
     * @throws UnsatisfiedLinkError naming every place tried, when none holds a loadable copy
     */
    public static synchronized void load(String name) {
        if (loaded.contains(name)) {
            return;
        }
        StringBuilder failures = new StringBuilder();
        if (loadFromLibraryPath(name, failures) || loadFromDirectory(name, failures)
                || loadFromJar(name, failures)) {
            loaded.add(name);
            return;
        }
        throw new UnsatisfiedLinkError("cannot load the native library " + name + ":" + failures);
    }

    /** The jar's folder for this platform, for instance "native/linux-x86_64". */
    static String platformFolder() {
        String os = System.getProperty("os.name").toLowerCase(Locale.ROOT).replace(' ', '-');
        String arch = System.getProperty("os.arch").toLowerCase(Locale.ROOT);
        if (arch.equals("amd64")) {
            arch = "x86_64";
        }
        return "native/" + os + "-" + arch;
    }

    private static boolean loadFromLibraryPath(String name, StringBuilder failures) {
        try {
            System.loadLibrary(name);
            return true;
        } catch (UnsatisfiedLinkError e) {
            failures.append("\n  java.library.path (" + System.getProperty("java.library.path")
                    + "): " + e.getMessage());
            return false;
        }
    }

    private static boolean loadFromDirectory(String name, StringBuilder failures) {
        String directory = System.getProperty(LIBRARY_DIR_PROPERTY);
        if (directory == null) {
            failures.append("\n  -D").append(LIBRARY_DIR_PROPERTY).append(": not set");
            return false;
        }
        File library = new File(directory, System.mapLibraryName(name)).getAbsoluteFile();
        try {
            System.load(library.getPath());
            return true;
        } catch (UnsatisfiedLinkError e) {
            failures.append("\n  -D" + LIBRARY_DIR_PROPERTY + "=" + directory + ": "
                    + e.getMessage());
            return false;
        }
    }

    private static boolean loadFromJar(String name, StringBuilder failures) {
        String resource = platformFolder() + "/" + System.mapLibraryName(name);
        String unpackBase =
                System.getProperty(UNPACK_DIR_PROPERTY, System.getProperty("java.io.tmpdir"));
        try (InputStream in =
                        NativeLibraries.class.getClassLoader().getResourceAsStream(resource)) {
            if (in == null) {
                failures.append("\n  the jar: no ").append(resource).append(" in it");
                return false;
            }
            loadUnpacked(in, Paths.get(unpackBase), System.mapLibraryName(name));
            return true;
        } catch (IOException | UnsatisfiedLinkError e) {
            failures.append("\n  the jar's " + resource + " unpacked under -D"
                    + UNPACK_DIR_PROPERTY + "=" + unpackBase + ": " + e.getMessage());
            return false;
        }
    }

    // The copy lives in a directory only its owner can enter, so no other user can swap it
    // before it is loaded; once loaded it is mapped and can go at once.
    private static void loadUnpacked(InputStream in, Path base, String fileName)
            throws IOException {
        Files.createDirectories(base);
        Path directory = Files.createTempDirectory(base, "miners-",
                PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")));
        Path library = directory.resolve(fileName);
        try {
            Files.copy(in, library, StandardCopyOption.REPLACE_EXISTING);
            System.load(library.toString());
        } finally {
            Files.deleteIfExists(library);
            Files.deleteIfExists(directory);
        }
    }
}
