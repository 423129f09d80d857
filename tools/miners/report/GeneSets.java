package miners.report;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import miners.ExpressionMatrix;

/**
 * A user's gene sets (GMT: one set a line, its name, a description and its genes, separated by
 * tabs) and their enrichment in a list of genes: the hypergeometric chance of at least the
 * overlap seen, with the matrix's genes as the background, Benjamini–Hochberg adjusted over
 * the sets that have a gene in the matrix.
 */
public final class GeneSets {
    /** One set's result for one list of genes. */
    public static final class Hit {
        public final String set;
        public final int overlap;
        public final int setSize;
        public final int listSize;
        public final double p;
        double q;

        Hit(String set, int overlap, int setSize, int listSize, double p) {
            this.set = set;
            this.overlap = overlap;
            this.setSize = setSize;
            this.listSize = listSize;
            this.p = p;
        }
    }

    public final Path file;
    private final List<String> names = new ArrayList<>();
    /** Each set's genes in the matrix, as gene numbers. */
    private final List<boolean[]> members = new ArrayList<>();
    private final int[] sizes;
    /** Distinct gene names of the file that the matrix does not hold. */
    public final int missingGenes;
    private final double[] logFactorial;

    private GeneSets(Path file, Map<String, List<String>> sets, ExpressionMatrix matrix) {
        this.file = file;
        Map<String, Integer> geneNumber = new HashMap<>();
        for (int gene = 0; gene < matrix.numGenes(); gene++) {
            geneNumber.putIfAbsent(matrix.geneName(gene), gene);
        }
        Set<String> missing = new HashSet<>();
        sizes = new int[sets.size()];
        for (Map.Entry<String, List<String>> set : sets.entrySet()) {
            boolean[] in = new boolean[matrix.numGenes()];
            for (String name : set.getValue()) {
                Integer gene = geneNumber.get(name);
                if (gene == null) {
                    missing.add(name);
                } else if (!in[gene]) {
                    in[gene] = true;
                    sizes[names.size()]++;
                }
            }
            names.add(set.getKey());
            members.add(in);
        }
        missingGenes = missing.size();
        logFactorial = new double[matrix.numGenes() + 1];
        for (int n = 1; n < logFactorial.length; n++) {
            logFactorial[n] = logFactorial[n - 1] + Math.log(n);
        }
    }

    /**
     * Reads a GMT file; a line without a name and at least one gene, or a name given twice,
     * is refused, naming the line.
     */
    public static GeneSets read(Path file, ExpressionMatrix matrix) throws IOException {
        List<String> text = Files.readAllLines(file, StandardCharsets.UTF_8);
        Map<String, List<String>> sets = new LinkedHashMap<>();
        for (int i = 0; i < text.size(); i++) {
            if (text.get(i).isBlank()) {
                continue;
            }
            String[] fields = text.get(i).split("\t", -1);
            List<String> genes = new ArrayList<>();
            for (int f = 2; f < fields.length; f++) {
                if (!fields[f].isBlank()) {
                    genes.add(fields[f].trim());
                }
            }
            String name = fields[0].trim();
            if (fields.length < 3 || name.isEmpty() || genes.isEmpty()) {
                throw new IOException(String.format(Locale.ROOT, "%s: line %d: expected a set"
                        + " name, a description and at least one gene, separated by tabs",
                        file, i + 1));
            }
            if (sets.put(name, genes) != null) {
                throw new IOException(String.format(Locale.ROOT, "%s: line %d: the set \"%s\""
                        + " is named a second time", file, i + 1, name));
            }
        }
        if (sets.isEmpty()) {
            throw new IOException(file + ": no gene set; expected one set a line");
        }
        return new GeneSets(file, sets, matrix);
    }

    public int count() {
        return names.size();
    }

    /** The sets with at least one gene of the list, most enriched first, q adjusted over all tested. */
    public List<Hit> enrichment(int[] genes) {
        int background = logFactorial.length - 1;
        List<Hit> hits = new ArrayList<>();
        int tested = 0;
        for (int set = 0; set < names.size(); set++) {
            if (sizes[set] == 0) {
                continue;
            }
            tested++;
            int overlap = 0;
            for (int gene : genes) {
                overlap += members.get(set)[gene] ? 1 : 0;
            }
            if (overlap > 0) {
                hits.add(new Hit(names.get(set), overlap, sizes[set], genes.length,
                        upperTail(background, sizes[set], genes.length, overlap)));
            }
        }
        hits.sort((a, b) -> Double.compare(a.p, b.p));
        // Benjamini–Hochberg: q_i = min over j >= i of p_j * m / j, sets without overlap at p 1
        double next = 1;
        for (int i = hits.size() - 1; i >= 0; i--) {
            next = Math.min(next, hits.get(i).p * tested / (i + 1));
            hits.get(i).q = next;
        }
        return hits;
    }

    /** P(X >= k) for X hypergeometric: n draws from N genes of which K are in the set. */
    double upperTail(int total, int inSet, int drawn, int atLeast) {
        double sum = 0;
        for (int k = atLeast; k <= Math.min(inSet, drawn); k++) {
            sum += Math.exp(logChoose(inSet, k) + logChoose(total - inSet, drawn - k)
                    - logChoose(total, drawn));
        }
        return Math.min(1, sum);
    }

    private double logChoose(int n, int k) {
        return k < 0 || k > n ? Double.NEGATIVE_INFINITY
                : logFactorial[n] - logFactorial[k] - logFactorial[n - k];
    }
}
