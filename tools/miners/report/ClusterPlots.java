package miners.report;

import java.util.Locale;
import miners.ExpressionMatrix;

/**
 * SVG pictures of one cluster: a line plot of every member's expression along the chain
 * (p-members in one panel, n-members in a second one beside it) and a heatmap of members ×
 * chain conditions, each gene coloured from the low to the high end of its own values there.
 */
public final class ClusterPlots {
    private static final int PANEL_WIDTH = 340;
    private static final int PANEL_HEIGHT = 220;
    private static final int MARGIN_LEFT = 60;
    private static final int MARGIN_TOP = 28;
    private static final int MARGIN_BOTTOM = 80;
    private static final int CELL_HEIGHT = 12;
    private static final int LABEL_WIDTH = 150;
    private static final int HEADER_HEIGHT = 80;

    private ClusterPlots() {
    }

    public static String lines(Cluster cluster, ExpressionMatrix matrix) {
        int panelSpan = MARGIN_LEFT + PANEL_WIDTH + 20;
        StringBuilder svg = open(2 * panelSpan, MARGIN_TOP + PANEL_HEIGHT + MARGIN_BOTTOM,
                "expression of the members along the chain");
        panel(svg, 0, "p-members (" + cluster.pMembers().length + "), rising", "#b2182b",
                cluster.pMembers(), cluster.chain(), matrix);
        panel(svg, panelSpan, "n-members (" + cluster.nMembers().length + "), falling", "#2166ac",
                cluster.nMembers(), cluster.chain(), matrix);
        return svg.append("</svg>\n").toString();
    }

    private static void panel(StringBuilder svg, int left, String title, String colour,
            int[] members, int[] chain, ExpressionMatrix matrix) {
        int x0 = left + MARGIN_LEFT;
        int y0 = MARGIN_TOP + PANEL_HEIGHT;
        svg.append(text(x0, MARGIN_TOP - 10, "start", title, "font-weight=\"bold\""));
        svg.append(String.format(Locale.ROOT,
                "<path d=\"M%d %d V%d H%d\" stroke=\"#444\" fill=\"none\"/>\n",
                x0, MARGIN_TOP, y0, x0 + PANEL_WIDTH));
        for (int i = 0; i < chain.length; i++) {
            double x = x0 + xAt(i, chain.length);
            svg.append(String.format(Locale.ROOT,
                    "<text x=\"%.1f\" y=\"%d\" font-size=\"10\" text-anchor=\"end\" "
                            + "transform=\"rotate(-45 %.1f %d)\">%s</text>\n",
                    x, y0 + 14, x, y0 + 14, escape(matrix.conditionName(chain[i]))));
        }
        if (members.length == 0) {
            svg.append(text(x0 + PANEL_WIDTH / 2, MARGIN_TOP + PANEL_HEIGHT / 2, "middle", "none",
                    ""));
            return;
        }
        double[] range = range(members, chain, matrix);
        for (int tick = 0; tick <= 2; tick++) {
            double value = range[0] + tick * (range[1] - range[0]) / 2;
            svg.append(text(x0 - 4, (int) Math.round(yAt(value, range, y0)) + 4, "end",
                    number(value), "font-size=\"10\""));
        }
        for (int gene : members) {
            svg.append("<polyline fill=\"none\" stroke=\"").append(colour)
                    .append("\" stroke-opacity=\"0.5\" points=\"");
            for (int i = 0; i < chain.length; i++) {
                svg.append(String.format(Locale.ROOT, "%.1f,%.1f ", x0 + xAt(i, chain.length),
                        yAt(matrix.value(gene, chain[i]), range, y0)));
            }
            svg.append("\"><title>").append(escape(matrix.geneName(gene)))
                    .append("</title></polyline>\n");
        }
    }

    private static double xAt(int position, int length) {
        return length == 1 ? PANEL_WIDTH / 2.0
                : 10 + position * (PANEL_WIDTH - 20.0) / (length - 1);
    }

    private static double yAt(double value, double[] range, int bottom) {
        double span = range[1] - range[0];
        double share = span == 0 ? 0.5 : (value - range[0]) / span;
        return bottom - 5 - share * (PANEL_HEIGHT - 10);
    }

    private static double[] range(int[] genes, int[] chain, ExpressionMatrix matrix) {
        double low = Double.POSITIVE_INFINITY;
        double high = Double.NEGATIVE_INFINITY;
        for (int gene : genes) {
            for (int condition : chain) {
                low = Math.min(low, matrix.value(gene, condition));
                high = Math.max(high, matrix.value(gene, condition));
            }
        }
        return new double[] {low, high};
    }

    public static String heatmap(Cluster cluster, ExpressionMatrix matrix) {
        int[] chain = cluster.chain();
        int cellWidth = Math.max(16, 240 / Math.max(1, chain.length));
        int rows = cluster.geneCount();
        StringBuilder svg = open(LABEL_WIDTH + chain.length * cellWidth + 10,
                HEADER_HEIGHT + rows * CELL_HEIGHT + 10, "members by chain conditions");
        for (int i = 0; i < chain.length; i++) {
            int x = LABEL_WIDTH + i * cellWidth + cellWidth / 2;
            svg.append(String.format(Locale.ROOT, "<text x=\"%d\" y=\"%d\" font-size=\"10\" "
                    + "transform=\"rotate(-60 %d %d)\">%s</text>\n", x, HEADER_HEIGHT - 4, x,
                    HEADER_HEIGHT - 4, escape(matrix.conditionName(chain[i]))));
        }
        int row = 0;
        for (int gene : cluster.pMembers()) {
            heatmapRow(svg, row++, "+ ", gene, chain, cellWidth, matrix);
        }
        for (int gene : cluster.nMembers()) {
            heatmapRow(svg, row++, "\u2212 ", gene, chain, cellWidth, matrix);
        }
        return svg.append("</svg>\n").toString();
    }

    private static void heatmapRow(StringBuilder svg, int row, String sign, int gene, int[] chain,
            int cellWidth, ExpressionMatrix matrix) {
        int y = HEADER_HEIGHT + row * CELL_HEIGHT;
        svg.append(text(LABEL_WIDTH - 4, y + CELL_HEIGHT - 2, "end",
                sign + matrix.geneName(gene), "font-size=\"10\""));
        double[] range = range(new int[] {gene}, chain, matrix);
        for (int i = 0; i < chain.length; i++) {
            double value = matrix.value(gene, chain[i]);
            double span = range[1] - range[0];
            svg.append(String.format(Locale.ROOT, "<rect x=\"%d\" y=\"%d\" width=\"%d\" "
                    + "height=\"%d\" fill=\"%s\"><title>%s</title></rect>\n",
                    LABEL_WIDTH + i * cellWidth, y, cellWidth, CELL_HEIGHT,
                    colour(span == 0 ? 0.5 : (value - range[0]) / span), number(value)));
        }
    }

    /** Blue through white to red as the share goes from 0 to 1. */
    static String colour(double share) {
        int[] low = {33, 102, 172};
        int[] middle = {247, 247, 247};
        int[] high = {178, 24, 43};
        int[] from = share < 0.5 ? low : middle;
        int[] to = share < 0.5 ? middle : high;
        double t = share < 0.5 ? share * 2 : share * 2 - 1;
        int[] rgb = new int[3];
        for (int i = 0; i < 3; i++) {
            rgb[i] = (int) Math.round(from[i] + t * (to[i] - from[i]));
        }
        return String.format("#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    }

    private static StringBuilder open(int width, int height, String label) {
        return new StringBuilder(String.format(Locale.ROOT,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                        + "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" role=\"img\" "
                        + "aria-label=\"%s\">\n", width, height, width, height, label));
    }

    private static String text(int x, int y, String anchor, String content, String attributes) {
        return String.format(Locale.ROOT,
                "<text x=\"%d\" y=\"%d\" text-anchor=\"%s\" %s>%s</text>\n",
                x, y, anchor, attributes, escape(content));
    }

    /** Four significant digits, without trailing zeros. */
    private static String number(double value) {
        String text = String.format(Locale.ROOT, "%.4g", value);
        return text.contains(".") && !text.contains("e")
                ? text.replaceAll("0+$", "").replaceAll("\\.$", "") : text;
    }

    static String escape(String text) {
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                .replace("\"", "&quot;");
    }
}
