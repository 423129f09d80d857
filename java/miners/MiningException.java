package miners;

import java.io.IOException;

/**
 * A mining call that cannot give a result: the library rejected it (the message is the
 * library's own error line, for instance {@code Error: kValue: must be at least 1}), or an
 * input file holds what the miners cannot read ({@link MalformedFileException}). A checked
 * {@link IOException}, so that a caller handling input and output failures handles these too.
 */
public class MiningException extends IOException {
    private static final long serialVersionUID = 1L;

    /** @param message what went wrong, in one line */
    public MiningException(String message) {
        super(message);
    }
}
