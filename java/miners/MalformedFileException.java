package miners;

import java.nio.file.Path;

/**
 * An input or output file whose content is not what its reader expects. The message names the
 * file, the line (counted from 1) where it applies, and what was expected there, for instance
 * {@code m.matrix: line 5: "x" is not a number; expected decimal numbers}.
 */
public class MalformedFileException extends MiningException {
    private static final long serialVersionUID = 1L;

    /** The file read (not kept when serialised). */
    private final transient Path file;
    /** The line of the problem, from 1; 0 for the whole file. */
    private final int line;

    /**
     * @param file    the file read
     * @param line    the line of the problem, from 1; 0 when it concerns the whole file
     * @param problem what was found and what was expected instead
     */
    public MalformedFileException(Path file, int line, String problem) {
        super(file + (line > 0 ? ": line " + line : "") + ": " + problem);
        this.file = file;
        this.line = line;
    }

    /** @return the file read */
    public Path file() {
        return file;
    }

    /** @return the line of the problem, from 1; 0 when it concerns the whole file */
    public int line() {
        return line;
    }
}
