package miners.classify;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import miners.ItemTable;
import miners.TestFiles;
import org.junit.Test;

public class DiscretisationTest {
    @Test
    public void itemsNumberIntervalsGeneByGeneAndAValueOnACutFallsLow() {
        Discretisation d = Discretisation.of(new String[] {"A", "B"},
                new double[][] {{4.5}, {1.0, 2.0}});
        ExpressionTable table = new ExpressionTable(new String[] {"B", "A"},
                new String[] {"s", "t"},
                new double[][] {{1.0, 2.5}, {4.5, 9.0}});
        int[] rows = d.geneRowsIn(table);
        assertArrayEquals(new int[] {1, 3}, d.items(table, rows, 0));
        assertArrayEquals(new int[] {2, 5}, d.items(table, rows, 1));
        assertEquals(6, d.numItems());
        assertEquals("A in (-inf, 4.5]", d.item(1).toString());
        assertEquals("B in (1, 2]", d.item(4).toString());
        assertEquals("B in (2, inf)", d.item(5).toString());
    }

    /** Empty, NA and NaN cells are missing values; a missing value makes no item. */
    @Test
    public void missingCellsReadAsNaNAndMakeNoItem() throws Exception {
        Path file = Paths.get("missing.tsv");
        Files.writeString(file, "probe\ts1\ts2\ts3\ts4\nA\t1\tNA\t\tNaN\nB\t3\t0.5\t2\t2.5\n");
        ExpressionTable table = ExpressionTable.read(file);
        assertEquals(1.0, table.value(0, 0), 0.0);
        for (int s = 1; s < 4; s++) {
            assertEquals(Double.NaN, table.value(0, s), 0.0);
        }
        Discretisation d = Discretisation.of(new String[] {"A", "B"},
                new double[][] {{4.5}, {1.0, 2.0}});
        assertArrayEquals(new int[] {Discretisation.NO_ITEM, 5},
                d.items(table, d.geneRowsIn(table), 3));
    }

    /** The shared golub_train items were cut by the same method: every cut point agrees. */
    @Test
    public void cutPointsMatchTheSharedGolubTrainingItems() throws Exception {
        Path items = TestFiles.data("trans/golub_train.items.tsv");
        LabelledSamples training = LabelledSamples.read(
                ExpressionTable.read(TestFiles.data("labelled/golub_train.expr.tsv")),
                TestFiles.data("labelled/golub_train.labels.tsv"), "class");
        assertEquals(ItemTable.read(items).items(),
                Discretisation.learn(training).itemTable().items());
    }
}
