package miners;

/** Checks of the API's arguments: each failure is an IllegalArgumentException naming it. */
final class Arguments {
    private Arguments() {
    }

    static <T> T given(T value, String name) {
        if (value == null) {
            throw new IllegalArgumentException(name + " must be given, not null");
        }
        return value;
    }

    static int atLeast(int value, int least, String name) {
        if (value < least) {
            throw new IllegalArgumentException(name + " must be at least " + least + ": " + value);
        }
        return value;
    }
}
