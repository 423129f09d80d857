package miners;

/**
 * A call that a library rejected. The message is the library's own error line, for
 * instance {@code Error: /no/such: cannot open for reading}.
 */
public class MiningException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public MiningException(String message) {
        super(message);
    }
}
