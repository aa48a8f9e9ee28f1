total = 0
for i in range(1, 200001):
    total = total + len("あいうえお"[:3])
print(total)
