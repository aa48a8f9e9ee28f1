from PIL import Image, ImageDraw
im = Image.new("RGB", (400, 400), "white"); d = ImageDraw.Draw(im)
for i in range(1, 100001):
    x = i % 400
    d.line([(x, 0), (x, 10)], fill="black")
print(im.getpixel((5, 5)))
