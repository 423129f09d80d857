package miners;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class InputFilesTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private String text(Path path) throws IOException {
        return new String(Files.readAllBytes(path), StandardCharsets.US_ASCII);
    }

    @Test
    public void transactionTableWritesAndReadsBack() throws IOException {
        TransactionTable table =
                new TransactionTable(new int[][] {{1, 3, 3}, {}, {2, 0, 5}}, new int[] {1, 0, 1});
        Path file = folder.getRoot().toPath().resolve("t.txt");
        table.write(file);
        assertEquals("@data\n1, 3, 1\n0\n2, 5, 1\n", text(file));
        TransactionTable back = TransactionTable.read(file);
        assertEquals(3, back.rowCount());
        assertArrayEquals(new int[] {2, 5}, back.items(2));
        assertEquals(0, back.label(1));
        assertEquals(6, back.numItems());
        assertEquals(2, back.countOfClass(1));
        assertEquals(1, back.countOutsideClass(1));
    }

    // The miner's own reading: header up to "@data", commas and/or blanks, a token that is
    // no number is no item, lines without tokens are no rows.
    @Test
    public void transactionFilesReadAsTheMinerReadsThem() throws IOException {
        Path file = Files.write(folder.newFile().toPath(),
                "% title\n@data now\n4,7 0 4, 1\n\n , ,\n  9 0\n".getBytes(
                        StandardCharsets.US_ASCII));
        TransactionTable table = TransactionTable.read(file);
        assertEquals(2, table.rowCount());
        assertArrayEquals(new int[] {4, 7}, table.items(0));
        assertArrayEquals(new int[] {9}, table.items(1));
        assertEquals(10, table.numItems());
    }

    @Test
    public void matrixWritesPlainDecimalsThatReadBackExactly() throws IOException {
        float[][] values = {{0.1f, -2f, 1e-7f}, {123456.78f, 3.4028235e38f, 0f}};
        ExpressionMatrix matrix = new ExpressionMatrix(
                values, Arrays.asList("YAL001C", "YAL002W"), Arrays.asList("t0", "t1", "t2"));
        Path file = folder.getRoot().toPath().resolve("m.matrix");
        matrix.write(file);
        assertEquals(
                "@data\n0.1,-2,0.0000001\n123456.78,340282350000000000000000000000000000000,0\n",
                text(file));
        assertEquals("YAL001C\nYAL002W\n", text(folder.getRoot().toPath().resolve("m.genes.txt")));
        ExpressionMatrix back = ExpressionMatrix.read(file);
        for (int gene = 0; gene < values.length; gene++) {
            for (int condition = 0; condition < values[gene].length; condition++) {
                assertEquals(values[gene][condition], back.value(gene, condition), 0f);
            }
        }
        assertEquals(matrix.geneNames(), back.geneNames());
        assertEquals("t2", back.conditionName(2));
        assertEquals("conditions: t2 t0; rising: YAL002W; falling: YAL001C",
                back.describe(new RegCluster(new int[] {2, 0}, new int[] {1}, new int[] {0})));
    }

    @Test
    public void matrixWithoutNameFilesIsNumbered() throws IOException {
        Path file = Files.write(folder.newFile("x.matrix").toPath(),
                "title\n@data\n1, 2.5\n3 4\n".getBytes(StandardCharsets.US_ASCII));
        ExpressionMatrix matrix = ExpressionMatrix.read(file);
        assertEquals(Arrays.asList("0", "1"), matrix.geneNames());
        assertEquals(2.5f, matrix.value(0, 1), 0f);
    }

    // Items print by gene, then interval, with the bounds' binary noise dropped; the table
    // written reads back to the same readable items.
    @Test
    public void itemsReadAndRoundTrip() throws IOException {
        Path file = Files.write(folder.newFile().toPath(), ("item\tgene\tinterval\tlow\thigh\n"
                + "1\tX66\t0\t-inf\t1695.9850000000001\n"
                + "2\tX66\t1\t1695.9850000000001\tinf\n"
                + "3\tA7\t0\t-inf\t-3.6999999999999997\n"
                + "4\tA7\t1\t-3.6999999999999997\t43.150000000000006\n"
                + "5\tA7\t2\t43.150000000000006\tinf\n").getBytes(StandardCharsets.US_ASCII));
        ItemTable items = ItemTable.read(file);
        assertEquals("X66 in (-inf, 1695.985]", items.item(1).toString());
        assertEquals("X66 in (1695.985, inf)", items.item(2).toString());
        assertEquals("A7 in (-3.7, 43.15] and X66 in (1695.985, inf) => class 1 (confidence"
                        + " 0.857143, support 6)",
                items.describe(new RuleGroup(new int[] {2, 4}, 1, 6 / 7.0, 6, new int[0])));
        Path written = folder.getRoot().toPath().resolve("written.items.tsv");
        items.write(written);
        assertEquals(items.items().toString(), ItemTable.read(written).items().toString());
        assertEquals("4\tA7\t1\t-3.7\t43.15", Files.readAllLines(written).get(4));
    }

    @Test
    public void wrongReaderInputIsRefusedWithItsReason() throws IOException {
        Path matrix = Files.write(folder.newFile("m.matrix").toPath(),
                "@data\n1.5 2\n".getBytes(StandardCharsets.US_ASCII));
        Files.write(folder.getRoot().toPath().resolve("m.genes.txt"),
                "a\nb\n".getBytes(StandardCharsets.US_ASCII));
        Object[][] cases = {
                {(WrongInputs.Call) () -> ExpressionMatrix.read(matrix),
                        MalformedFileException.class, "m.genes.txt: 2 names; expected 1"},
                {(WrongInputs.Call) () -> new ExpressionMatrix(new float[][] {{1, 2}, {3}},
                         Arrays.asList("a", "b"), Arrays.asList("c", "d")),
                        IllegalArgumentException.class, "gene 1 has 1 values, 2 expected"},
                {(WrongInputs.Call) () -> new ExpressionMatrix(new float[][] {{1, Float.NaN}},
                         Arrays.asList("a"), Arrays.asList("c", "d")),
                        IllegalArgumentException.class, "cannot take the value NaN"},
                {(WrongInputs.Call) ()
                                -> new TransactionTable(new int[][] {{1, -2}}, new int[] {1}),
                        IllegalArgumentException.class, "row 0: item -2 is outside 0 .. 9999999"},
                {(WrongInputs.Call) () -> ItemTable.read(matrix), MalformedFileException.class,
                        "line 1: expected the header"},
                {(WrongInputs.Call) () -> ItemTable.read(Files.write(folder.newFile().toPath(),
                         "item\tgene\tinterval\tlow\thigh\n1\tX\t0\t-inf\n".getBytes(
                                 StandardCharsets.US_ASCII))),
                        MalformedFileException.class, "line 2: 4 tab-separated fields; expected 5"},
                {(WrongInputs.Call) () -> ItemTable.read(Files.write(folder.newFile().toPath(),
                         "item\tgene\tinterval\tlow\thigh\n1\tX\t0\t5\t2\n".getBytes(
                                 StandardCharsets.US_ASCII))),
                        MalformedFileException.class, "line 2: item 1, interval 0 of X: needs"},
        };
        WrongInputs.check(cases);
    }
}
