import sys
from PIL import Image, ImageDraw
n = int(sys.argv[1])
im = Image.new("RGB", (400, 400), "white")
for i in range(n):
    ImageDraw.floodfill(im, (200, 200), (255, 0, 0) if i % 2 == 0 else (0, 0, 255))
print(im.getpixel((5, 5)))
