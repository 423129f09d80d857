package miners.cli;

import java.io.IOException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.concurrent.Callable;
import miners.ExpressionMatrix;
import miners.report.ShuffledSearches;
import picocli.CommandLine.Command;
import picocli.CommandLine.Parameters;
import picocli.CommandLine;

/**
 * Writes one shuffled copy of a matrix, the copy report-clusters --shuffles makes with the
 * same seed and number, so that the workflow can mine each copy as a job of its own and the
 * report read the results with --shuffle-results.
 */
@Command(name = "shuffle-matrix", description = "Writes copy COPY of MATRIX with each gene's"
        + " values permuted across the conditions, as report-clusters --seed SEED makes it.")
public final class ShuffleCommand implements Callable<Integer> {
    @Parameters(index = "0", paramLabel = "MATRIX", description = "the expression matrix")
    Path matrixFile;

    @Parameters(index = "1", paramLabel = "SEED", description = "the report's --seed")
    long seed;

    @Parameters(index = "2", paramLabel = "COPY", description = "the copy's number, from 1")
    int copy;

    @Parameters(index = "3", paramLabel = "OUT", description = "the matrix file written")
    Path out;

    public static void main(String[] args) {
        System.exit(new CommandLine(new ShuffleCommand()).execute(args));
    }

    @Override
    public Integer call() {
        if (copy < 1) {
            System.err.println("shuffle-matrix: COPY counts from 1: " + copy);
            return 2;
        }
        try {
            ShuffledSearches.shuffled(ExpressionMatrix.read(matrixFile), seed, copy).write(out);
            return 0;
        } catch (NoSuchFileException e) {
            System.err.println("shuffle-matrix: " + e.getFile() + ": cannot open for reading");
        } catch (IOException e) {
            System.err.println("shuffle-matrix: " + e.getMessage());
        }
        return 1;
    }
}
