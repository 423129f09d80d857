package miners;

import java.util.Collections;
import java.util.List;

/** What every mining call returns: what it found, in the library's order, and its log. */
abstract class CallResult<T> {
    private final List<T> found;
    private final String log;

    CallResult(List<T> found, String log) {
        this.found = Collections.unmodifiableList(found);
        this.log = log;
    }

    final List<T> found() {
        return found;
    }

    // Not final: javac then gives each public subclass a public copy of the method, which
    // reflection from other packages (scripting languages on the JVM) can call.
    /**
     * @return the lines the library printed during the call: its parameters, its progress or
     *     findings, its run time
     */
    public String log() {
        return log;
    }
}
