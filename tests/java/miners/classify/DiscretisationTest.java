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
    /**
     * 1 … 8 with classes 0 0 0 0 1 1 1 1: the cut 4.5 leaves two pure halves, a gain of 1 bit
     * against the bar (log2 7 + log2(3² − 2) − 2·1) / 8 = 0.452, so it stays; alternating
     * classes gain too little for any cut.
     */
    @Test
    public void cutPointsOnHandWorkedValues() {
        Object[][] cases = {
            {new double[] {1, 2, 3, 4, 5, 6, 7, 8}, new int[] {0, 0, 0, 0, 1, 1, 1, 1}, 2,
                new double[] {4.5}},
            {new double[] {1, 2, 3, 4, 5, 6}, new int[] {0, 1, 0, 1, 0, 1}, 2, new double[0]},
            // Equal values are never split: the cut falls between 5 and 8.
            {new double[] {5, 1, 1, 2, 8, 8, 9, 9}, new int[] {0, 0, 0, 0, 1, 1, 1, 1}, 2,
                new double[] {6.5}},
            // Three classes: the first cut and then one in a half.
            {new double[] {1, 2, 3, 4, 5, 6, 7, 8, 9}, new int[] {0, 0, 0, 1, 1, 1, 2, 2, 2}, 3,
                new double[] {3.5, 6.5}},
        };
        for (Object[] c : cases) {
            assertArrayEquals((double[]) c[3],
                    EntropyCuts.cutPoints((double[]) c[0], (int[]) c[1], (int) c[2]), 0.0);
        }
    }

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

    /** Cut points lie halfway between the values as written, with no binary noise. */
    @Test
    public void aCutIsTheDecimalMidpointOfItsNeighbours() {
        assertEquals("842.305", Discretisation.number(EntropyCuts.midpoint(842.30, 842.31)));
        assertEquals("0.3", Discretisation.number(EntropyCuts.midpoint(0.1, 0.5)));
        assertEquals("317", Discretisation.number(EntropyCuts.midpoint(316, 318)));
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
