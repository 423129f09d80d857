import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

/**
 * Passes when a screenshot shows plotted data: at least MIN_PIXELS strongly coloured pixels
 * (the red and blue of the line plots and heatmaps), so a blank or text-only page fails.
 */
public final class ScreenshotCheck {
    private static final int MIN_PIXELS = 2000;

    public static void main(String[] args) throws Exception {
        BufferedImage image = ImageIO.read(new File(args[0]));
        if (image == null) {
            System.err.println(args[0] + ": not an image");
            System.exit(1);
        }
        int coloured = 0;
        for (int y = 0; y < image.getHeight(); y++) {
            for (int x = 0; x < image.getWidth(); x++) {
                int rgb = image.getRGB(x, y);
                int red = (rgb >> 16) & 0xff;
                int blue = rgb & 0xff;
                coloured += Math.abs(red - blue) > 80 ? 1 : 0;
            }
        }
        System.out.println(args[0] + ": " + coloured + " coloured pixels");
        System.exit(coloured >= MIN_PIXELS ? 0 : 1);
    }
}
