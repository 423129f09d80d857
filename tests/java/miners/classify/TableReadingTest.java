package miners.classify;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.io.BufferedReader;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.StringReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import org.junit.Test;

public class TableReadingTest {
    /**
     * Splits lines as BufferedReader does, whatever the line ends and the buffer bounds, and
     * drops the byte order mark that opens a file (only there).
     */
    @Test
    public void linesEndAtLineFeedsCarriageReturnsOrBoth() throws IOException {
        String longLine = "x\t".repeat(70_000) + "é";
        String[] texts = {"", "a", "a\nb", "a\n\nb\n", "a\r\nb\r\n", "a\rb\r", "\r\n\r\n",
            "a\r", "G\u00e9ne\t1\n", longLine + "\r\n" + longLine, "\n" + longLine + "\r"};
        for (String text : texts) {
            List<String> want = new ArrayList<>();
            try (BufferedReader in = new BufferedReader(new StringReader(text))) {
                for (String line = in.readLine(); line != null; line = in.readLine()) {
                    want.add(line);
                }
            }
            List<String> got = new ArrayList<>();
            try (NumberedLines lines = new NumberedLines("t", new ByteArrayInputStream(
                    text.getBytes(StandardCharsets.UTF_8)))) {
                for (String line = lines.next(l -> false); line != null;
                        line = lines.next(l -> false)) {
                    got.add(line);
                }
            }
            assertEquals(text.length() > 40 ? "the long lines" : text, want, got);
        }
        try (NumberedLines lines = new NumberedLines("t", new ByteArrayInputStream(
                "\uFEFFa\tb\r\n\uFEFFc".getBytes(StandardCharsets.UTF_8)))) {
            assertEquals("a\tb", lines.next(l -> false));
            assertEquals("\uFEFFc", lines.next(l -> false));
        }
    }

    /**
     * Only the genes asked for are parsed; every line's fields are still counted, and a
     * labels file given as the table is parsed in full, so that its error says what it is.
     */
    @Test
    public void readingSomeGenesParsesTheirLinesAndCountsTheFieldsOfAll() throws IOException {
        Path table = write("table.tsv", "probe\ts1\ts2\nG1\t1\tNA\nG2\tx\t\nG3\t3\t4\n");
        ExpressionTable some = ExpressionTable.readGenes(table, Set.of("G1", "G3"));
        assertEquals(3, some.geneCount());
        assertEquals(4.0, some.value(2, 1), 0);
        assertTrue(Double.isNaN(some.value(0, 1)));
        assertThrows(IllegalStateException.class, () -> some.value(1, 0));
        assertEquals("1 missing values (empty, NA or NaN) in 1 samples and 1 genes: G1/s2",
                some.missingValues(5));
        String[][] failures = { // file, text, the error after the file's name
            {"short.tsv", "probe\ts1\nG1\t1\nG2\t1\t2\n", "line 3: 3 fields, the header has 2"},
            {"word.tsv", "probe\ts1\nG1\tone\n", "line 2: sample 1: not a number: 'one'"},
            {"labels.tsv", "sample\tclass\ns1\tsick\n",
                "line 2: sample 1: not a number: 'sick' (this looks like a labels file"},
            {"typed.tsv", "probe\ts1\nG1\t2.5d\n", "line 2: sample 1: not a number: '2.5d'"},
            {"hex.tsv", "probe\ts1\nG1\t0x1p3\n", "line 2: sample 1: not a number: '0x1p3'"},
            {"gene_twice.tsv", "probe\ts1\nG1\t1\nG2\t1\nG1\t2\n",
                "line 4: gene id given twice: 'G1'"},
            {"no_gene_id.tsv", "probe\ts1\n\t1\n", "line 2: no gene id in the first field"},
            {"no_sample_id.tsv", "probe\ts1\t\nG1\t1\t\n", "line 1: sample 2 has no id"},
            {"header_only.tsv", "probe\ts1\n", "no gene line after the header"},
        };
        for (String[] failure : failures) {
            Path file = write(failure[0], failure[1]);
            IOException e = assertThrows(IOException.class,
                    () -> ExpressionTable.readGenes(file, Set.of("G1")));
            assertTrue(e.getMessage(), e.getMessage().startsWith(file + ": " + failure[2]));
        }
    }

    private static Path write(String name, String text) throws IOException {
        return Files.writeString(Path.of(name), text);
    }
}
