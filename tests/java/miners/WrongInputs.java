package miners;

import static org.hamcrest.CoreMatchers.containsString;
import static org.hamcrest.MatcherAssert.assertThat;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

/** A table of calls that must fail: each row the call, the exception class, a message part. */
public final class WrongInputs {
    private WrongInputs() {
    }

    /** A call that should fail. */
    public interface Call {
        Object run() throws Exception;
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
